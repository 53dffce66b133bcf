// The list of advancing components (animations, tweens): items advance in
// the order they joined, and may join or leave, themselves or others, while
// the list advances.
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "platform/base/advancing.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

// Notes its name in `seen` each time it advances, then runs `then`.
class Stepper : public Component {
public:
    static void describe(TypeBuilder<Stepper>& type) { type.name("Stepper"); }
    void advance(float) {
        seen->push_back(gameObject().name);
        if (then) then();
    }
    std::vector<std::string>* seen = nullptr;
    std::function<void()> then;
};

using Names = std::vector<std::string>;
using Steppers = Advancing<Stepper>;

class AdvancingTest : public EngineTest {
protected:
    void SetUp() override { start(); }
    Stepper& make(const std::string& name) {
        Stepper& stepper = engine->createObject(name).addComponent<Stepper>();
        stepper.seen = &seen;
        return stepper;
    }
    // The names seen in one advance.
    Names advance(Steppers& list) {
        seen.clear();
        list.advance(0.02f);
        return seen;
    }

    Names seen;
    Time time;
};

TEST_F(AdvancingTest, ItemsAdvanceInJoiningOrderAndARejoinedItemGoesLast) {
    Steppers list(time);
    Stepper &a = make("A"), &b = make("B"), &c = make("C");
    list.add(a);
    list.add(b);
    list.add(c);
    list.add(a);  // already there: keeps its place
    EXPECT_EQ(advance(list), (Names{"A", "B", "C"}));

    list.remove(b);
    list.remove(b);  // gone already
    EXPECT_EQ(advance(list), (Names{"A", "C"}));
    list.add(b);
    list.remove(a);
    list.add(a);
    EXPECT_EQ(advance(list), (Names{"C", "B", "A"}));
}

TEST_F(AdvancingTest, AnItemMayJoinOrLeaveWhileTheListAdvances) {
    // What B does in its first advance, on the list of A, B and C (D waits outside).
    using During = void (*)(Steppers& list, Stepper& a, Stepper& b, Stepper& c, Stepper& d);
    struct Case {
        const char* what;
        During duringB;
        Names thisAdvance, nextAdvance;
    };
    const Case cases[] = {
        {"B leaves", [](Steppers& list, Stepper&, Stepper& b, Stepper&, Stepper&) { list.remove(b); },
         {"A", "B", "C"}, {"A", "C"}},
        {"B removes the earlier A", [](Steppers& list, Stepper& a, Stepper&, Stepper&, Stepper&) { list.remove(a); },
         {"A", "B", "C"}, {"B", "C"}},
        {"B removes the later C", [](Steppers& list, Stepper&, Stepper&, Stepper& c, Stepper&) { list.remove(c); },
         {"A", "B"}, {"A", "B"}},
        {"B adds D", [](Steppers& list, Stepper&, Stepper&, Stepper&, Stepper& d) { list.add(d); },
         {"A", "B", "C", "D"}, {"A", "B", "C", "D"}},
        {"B leaves and rejoins",
         [](Steppers& list, Stepper&, Stepper& b, Stepper&, Stepper&) {
             list.remove(b);
             list.add(b);
         },
         {"A", "B", "C", "B"}, {"A", "C", "B"}},
        {"B removes the later C and adds it again",
         [](Steppers& list, Stepper&, Stepper&, Stepper& c, Stepper&) {
             list.remove(c);
             list.add(c);
         },
         {"A", "B", "C"}, {"A", "B", "C"}},
        {"B removes everyone",
         [](Steppers& list, Stepper& a, Stepper& b, Stepper& c, Stepper&) {
             list.remove(a);
             list.remove(b);
             list.remove(c);
         },
         {"A", "B"}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Steppers list(time);
        Stepper &a = make("A"), &b = make("B"), &c = make("C"), &d = make("D");
        for (Stepper* joining : {&a, &b, &c}) list.add(*joining);
        bool first = true;
        b.then = [&] {
            if (std::exchange(first, false)) test.duringB(list, a, b, c, d);
        };
        EXPECT_EQ(advance(list), test.thisAdvance);
        EXPECT_EQ(advance(list), test.nextAdvance);
    }
}

TEST_F(AdvancingTest, ManyLeavingBetweenAdvancesKeepTheOrderOfTheRest) {
    Steppers list(time);
    std::vector<Stepper*> steppers;
    for (int i = 0; i < 20; ++i) {
        steppers.push_back(&make(std::to_string(i)));
        list.add(*steppers.back());
    }
    // Leaving one by one, the list is tidied up more than once on the way.
    for (int i = 0; i < 20; ++i)
        if (i % 4 != 1) list.remove(*steppers[i]);
    list.add(*steppers[0]);
    list.add(*steppers[5]);  // there already
    EXPECT_EQ(advance(list), (Names{"1", "5", "9", "13", "17", "0"}));

    for (Stepper* stepper : steppers) list.remove(*stepper);
    EXPECT_EQ(advance(list), Names{});
    list.add(*steppers[3]);
    EXPECT_EQ(advance(list), Names{"3"});
}

}  // namespace
}  // namespace bookar::test_support
