/*
 * Exercises coroutine routines on a running engine: how they start, wait, nest, stop and fail. A
 * small component writes each step to a shared journal as text@frame, and the tests compare the
 * journal with an exact list, so both the order and the frame of the steps are checked. The setup
 * runs frame 0 and then empties the journal, so a routine started by a test runs its first stretch
 * in frame 0 and is resumed from frame 1 on.
 */
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

// Routines that note each step with the frame it ran in.
class Runner : public Component {
public:
    static void describe(TypeBuilder<Runner>& type) {
        // Ticker and sleeper are the two that can be started by name; the tests pass the others in
        // as Routine objects.
        type.name("Runner").routine("ticker", &Runner::ticker).routine("sleeper", &Runner::sleeper);
    }
    void note(const std::string& what) {
        journal().push_back(what + "@" + std::to_string(engine().time.frameCount));
    }
    void onGui() override { note("gui"); }

    Routine ticker() {
        while (true) {
            note("tick");
            co_await nextFrame();
        }
    }
    Routine sleeper() {
        note("sleep");
        co_await waitSeconds(0.1f);
        note("woke");
    }
    Routine atEndOfFrame() {
        co_await endOfFrame();
        note("end");
    }
    Routine child() {
        note("child");
        co_await waitSeconds(0.04f);
        note("child done");
    }
    Routine parent() {
        note("parent");
        // The child runs at once up to its own wait, and this routine goes on in the frame where
        // the child ends.
        co_await child();
        note("parent done");
    }
    Routine waitForFlag() {
        co_await waitUntil([this] { return flag; });
        note("flag");
    }
    Routine broken() {
        note("broken");
        co_await nextFrame();
        Ref<GameObject> nothing;
        // Using the empty reference raises the error that ends the routine, so the note after it
        // must not appear.
        nothing->name = "x";
        note("unreachable");
    }
    bool flag = false;
};

class RoutineTest : public EngineTest {
protected:
    void SetUp() override {
        start();
        runner = &engine->createObject("R").addComponent<Runner>();
        frames(1);  // frame 0: started
        journal().clear();
    }
    using Lines = std::vector<std::string>;
    // Copies the journal except for lines with this prefix; the tests pass "gui" to drop the line
    // that the GUI pass adds in each frame.
    Lines without(const std::string& prefix) const {
        Lines kept;
        for (const auto& line : journal())
            if (!line.starts_with(prefix)) kept.push_back(line);
        return kept;
    }
    Runner* runner = nullptr;
};

TEST_F(RoutineTest, RunsAtOnceUntilItsFirstWaitThenOncePerFrame) {
    runner->startRoutine("ticker");
    EXPECT_EQ(without("gui"), Lines{"tick@0"});  // before frame 1 runs
    frames(3);
    EXPECT_EQ(without("gui"), (Lines{"tick@0", "tick@1", "tick@2", "tick@3"}));
}

TEST_F(RoutineTest, WaitsForSecondsOfGameTimeToTheFrame) {
    runner->startRoutine("sleeper");  // at 0.02 s; wakes at the first frame at or after 0.12 s
    frames(6);
    EXPECT_EQ(without("gui"), (Lines{"sleep@0", "woke@5"}));
}

TEST_F(RoutineTest, EndOfFrameWaitsComeAfterTheGuiPass) {
    runner->startRoutine(runner->atEndOfFrame());
    frames(1);
    EXPECT_EQ(journal(), (Lines{"gui@1", "end@1"}));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineGoesOnInTheFrameItEnds) {
    runner->startRoutine(runner->parent());
    frames(3);
    // The child waits 0.04 s from 0.02 s, so it is due at 0.06 s, which is frame 2 at 0.02 s a
    // frame.
    EXPECT_EQ(without("gui"), (Lines{"parent@0", "child@0", "child done@2", "parent done@2"}));
    EXPECT_EQ(engine->routines.count(), 0u);
}

TEST_F(RoutineTest, WaitForAStartedRoutineAndForACondition) {
    RoutineHandle sleeper = runner->startRoutine("sleeper");
    // Runner and handle are parameters, not captures: a coroutine keeps copies of its parameters,
    // while captures would live in the lambda object, which is gone after this statement.
    runner->startRoutine([](Runner* r, RoutineHandle other) -> Routine {
        co_await waitFor(other);
        r->note("after sleeper");
    }(runner, sleeper));
    runner->startRoutine(runner->waitForFlag());
    frames(2);
    // Set after frame 2, so the condition is first seen to hold in frame 3.
    runner->flag = true;
    frames(4);
    EXPECT_EQ(without("gui"), (Lines{"sleep@0", "flag@3", "woke@5", "after sleeper@5"}));
}

TEST_F(RoutineTest, StopByNameStopsEveryInstanceOfThatNameOnly) {
    runner->startRoutine("ticker");
    runner->startRoutine("ticker");
    runner->startRoutine("sleeper");
    runner->stopRoutine("ticker");
    frames(6);
    EXPECT_EQ(without("gui"), (Lines{"tick@0", "tick@0", "sleep@0", "woke@5"}));
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwnerAndWithItsObjectsActivity) {
    runner->startRoutine("ticker");
    runner->gameObject().setActive(false);
    frames(1);
    EXPECT_EQ(without("gui"), Lines{"tick@0"});
    // Activity does not bring the first ticker back; otherwise frame 2 would show two ticks.
    runner->gameObject().setActive(true);
    // An inactive object cannot start routines; an active one again can.
    runner->startRoutine("ticker");
    // The object still takes part in frame 2, hence tick@2, and is gone by frame 3.
    engine->destroy(runner->gameObject());
    frames(2);
    EXPECT_EQ(without("gui"), (Lines{"tick@0", "tick@1", "tick@2"}));
    EXPECT_EQ(engine->routines.count(), 0u);
}

TEST_F(RoutineTest, EndingOneOwnersRoutinesLeavesEveryOtherOwnersRunning) {
    Runner& other = engine->createObject("Q").addComponent<Runner>();
    auto loop = [](Runner* owner, std::string tag) -> Routine {
        while (true) {
            owner->note(tag);
            co_await nextFrame();
        }
    };
    runner->startRoutine(loop(runner, "r"));
    other.startRoutine(loop(&other, "q"));
    runner->startRoutine("ticker");
    runner->startRoutine(runner->parent());
    other.startRoutine("sleeper");
    runner->stopRoutine("ticker");
    engine->destroy(runner->gameObject());
    frames(5);
    // The ticker stops before frame 1. The destroyed owner's loop runs once more in frame 1, and
    // its child, due in frame 2, never reports that it is done. The other owner's lines go on to
    // frame 5.
    EXPECT_EQ(without("gui"), (Lines{"r@0", "q@0", "tick@0", "parent@0", "child@0", "sleep@0", "r@1", "q@1",
                                     "q@2", "q@3", "q@4", "q@5", "woke@5"}));
    // The sleeper ended in frame 5, which leaves the "q" loop.
    EXPECT_EQ(engine->routines.count(), 1u);
}

TEST_F(RoutineTest, AnErrorEndsTheRoutineWithTheMissingReferenceLine) {
    runner->startRoutine(runner->broken());
    frames(3);
    EXPECT_EQ(without("gui"), Lines{"broken@0"});
    ASSERT_EQ(engine->log.errors().size(), 1u);
    EXPECT_TRUE(engine->log.errors()[0].starts_with("missing reference"));
    EXPECT_EQ(engine->routines.count(), 0u);
}

TEST_F(RoutineTest, UnknownRoutineNamesAndInactiveOwnersAreLogged) {
    EXPECT_FALSE(runner->startRoutine("nothing"));
    runner->gameObject().setActive(false);
    EXPECT_FALSE(runner->startRoutine("ticker"));
    EXPECT_EQ(engine->log.errors(), (Lines{"no routine \"nothing\" on Runner",
                                           "cannot start routine \"ticker\": \"R\" is inactive"}));
}

}  // namespace
}  // namespace bookar::test_support
