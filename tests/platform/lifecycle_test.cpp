// The order of lifecycle calls is a decision of the engine: tested with a
// recorder that writes every call it gets.
#include <functional>

#include "platform/core/message_argument.h"
#include "platform/core/world.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

class Recorder : public Component {
public:
    static void describe(TypeBuilder<Recorder>& type) { type.name("Recorder"); }
    void note(const char* event) { journal().push_back(gameObject().name + ":" + event); }
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onFixedStep() override { note("step"); }
    void onFrame() override { note("frame"); }
    void onLateFrame() override { note("late"); }
    void onGui() override { note("gui"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void onAppQuit() override { note("quit"); }
};

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override {
        writeScene("one", R"([
            {"id": "a", "name": "A", "components": [{"type": "Recorder"}]},
            {"id": "b", "name": "B", "parent": "a", "components": [{"type": "Recorder"}]},
            {"id": "c", "name": "C", "active": false, "components": [{"type": "Recorder"}]},
            {"id": "d", "name": "D", "components": [{"type": "Recorder", "enabled": false}]}])");
        writeScene("two", R"([{"name": "E", "components": [{"type": "Recorder"}]}])");
        open();
    }
    // A fresh engine about to open scene "one".
    void open() {
        start();
        engine->registry.add<Recorder>();
        engine->scenes.load("one");
    }
    using Lines = std::vector<std::string>;
};

TEST_F(LifecycleTest, SceneObjectsAreAllCreatedBeforeAnyStarts) {
    frames(1);
    EXPECT_EQ(journal(), (Lines{"A:create", "A:enable", "B:create", "B:enable", "D:create",
                                "A:start", "B:start",
                                "A:step", "B:step",
                                "A:frame", "B:frame", "A:late", "B:late", "A:gui", "B:gui"}));
}

TEST_F(LifecycleTest, InactiveAndDisabledComponentsWaitUntilTurnedOn) {
    frames(1);
    journal().clear();
    GameObject* c = engine->world.roots()[1];  // inactive objects are not found by name
    ASSERT_EQ(c->name, "C");
    c->setActive(true);
    engine->find("D")->components()[0]->setEnabled(true);
    EXPECT_EQ(journal(), (Lines{"C:create", "C:enable", "D:enable"}));
    journal().clear();
    frames(1);
    // Started before their first frame, after the ones already running.
    EXPECT_EQ(Lines(journal().begin(), journal().begin() + 2), (Lines{"C:start", "D:start"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesItsSubtree) {
    frames(1);
    journal().clear();
    engine->find("A")->setActive(false);
    EXPECT_EQ(journal(), (Lines{"A:disable", "B:disable"}));
    journal().clear();
    frames(1);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "B:frame"), 0);
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrame) {
    frames(1);
    journal().clear();
    GameObject& a = *engine->find("A");
    Ref<GameObject> b = engine->find("B");
    engine->destroy(a);
    EXPECT_TRUE(b);  // still there for the rest of this frame
    frames(1);
    Lines last(journal().end() - 4, journal().end());
    EXPECT_EQ(last, (Lines{"A:disable", "A:destroy", "B:disable", "B:destroy"}));
    EXPECT_FALSE(b);
    journal().clear();
    frames(1);
    EXPECT_TRUE(journal().empty());  // only the disabled D and the inactive C are left
}

TEST_F(LifecycleTest, AnObjectOrComponentNamedTwiceOrWithItsParentEndsOnce) {
    struct Case {
        const char* name;
        void (*destroy)(Engine&);
        Lines ends;
    };
    const Lines aThenB{"A:disable", "A:destroy", "B:disable", "B:destroy"};
    const Case cases[] = {
        {"an object twice", [](Engine& e) { e.destroy(*e.find("A")); e.destroy(*e.find("A")); }, aThenB},
        {"a child, then its parent", [](Engine& e) { e.destroy(*e.find("B")); e.destroy(*e.find("A")); },
         {"B:disable", "B:destroy", "A:disable", "A:destroy"}},
        {"a component, then its object",
         [](Engine& e) { e.destroy(*e.find("A")->components()[0]); e.destroy(*e.find("A")); }, aThenB},
        {"a component twice",
         [](Engine& e) {
             Component& recorder = *e.find("A")->components()[0];
             e.destroy(recorder);
             e.destroy(recorder);
         },
         {"A:disable", "A:destroy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        frames(1);
        journal().clear();
        c.destroy(*engine);
        frames(1);
        Lines ends;
        for (const std::string& line : journal())
            if (line.ends_with(":disable") || line.ends_with(":destroy")) ends.push_back(line);
        EXPECT_EQ(ends, c.ends);
    }
}

TEST_F(EngineTest, AParentThatStaysKeepsItsOtherChildrenInOrder) {
    start();
    GameObject& parent = engine->createObject("P");
    std::vector<GameObject*> children;
    for (int i = 0; i < 6; ++i) children.push_back(&engine->createObject("c" + std::to_string(i), &parent.transform));
    engine->createObject("grandchild", &children[3]->transform);
    for (int i : {4, 1, 3}) engine->destroy(*children[static_cast<size_t>(i)]);
    frames(1);
    std::vector<std::string> left;
    for (Transform* child : parent.transform.children()) left.push_back(child->gameObject().name);
    EXPECT_EQ(left, (std::vector<std::string>{"c0", "c2", "c5"}));
    EXPECT_EQ(engine->find("grandchild"), nullptr);
}

// Runs a call of the test's when it is destroyed.
class OnDestroyed : public Component {
public:
    static void describe(TypeBuilder<OnDestroyed>& type) { type.name("OnDestroyed"); }
    std::function<void()> call;
    void onDestroy() override { call(); }
};

// The hooks of a closing scene may make, move and start things; the world
// comes out whole: no dangling child, no lost root, no routine on a
// destroyed component, no call to a component added to a dying object.
TEST_F(LifecycleTest, WhatTheHooksOfAClosingSceneDoLeavesTheWorldWhole) {
    engine->registry.add<OnDestroyed>();
    frames(1);
    GameObject& survivor = engine->createObject("S");
    engine->keepAcrossLoads(survivor);
    GameObject& a = *engine->find("A");
    a.addComponent<OnDestroyed>().call = [&] {
        engine->createObject("Late");
        engine->find("B")->transform.setParent(&survivor.transform);
    };
    Ref<Recorder> aRecorder = a.getComponent<Recorder>();
    engine->find("D")->addComponent<OnDestroyed>().call = [&] {
        EXPECT_FALSE(aRecorder->startRoutine([]() -> Routine { co_await nextFrame(); }()));
        a.addComponent<Recorder>();
    };
    journal().clear();
    engine->scenes.load("two");
    frames(2);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "A:create"), 0);
    EXPECT_EQ(survivor.transform.childCount(), 0u);
    std::vector<std::string> roots;
    for (GameObject* root : engine->world.roots()) roots.push_back(root->name);
    EXPECT_EQ(roots, (Lines{"S", "Late", "E"}));
    EXPECT_EQ(engine->log.errors(),
              Lines{"cannot start a routine of Recorder on \"A\": the component was destroyed"});
    EXPECT_EQ(engine->routines.count(), 0u);
}

// A component whose Component part is not its first base, as types that mix
// in a library's callback interface are.
struct Mixin {
    virtual ~Mixin() = default;
    double payload[2] = {1, 2};
};
class Mixed : public Mixin, public Component {
public:
    static void describe(TypeBuilder<Mixed>& type) { type.name("Mixed"); }
    int value = 7;
};

TEST_F(EngineTest, AReferenceReachesAComponentBehindAnotherBaseAndNotAfterItsDestruction) {
    start();
    Mixed& mixed = engine->createObject("M").addComponent<Mixed>();
    Ref<Mixed> ref = &mixed;
    Ref<Component> asComponent = &mixed;
    ASSERT_NE(static_cast<void*>(&mixed), static_cast<void*>(static_cast<Component*>(&mixed)));
    EXPECT_EQ(ref.get(), &mixed);
    EXPECT_EQ(ref->value, 7);
    EXPECT_EQ(asComponent.get(), static_cast<Component*>(&mixed));
    engine->destroy(mixed);
    frames(1);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_THROW((void)ref->value, MissingReference);
    // The freed slot is taken again; the old generation still finds nothing.
    Mixed& next = engine->createObject("N").addComponent<Mixed>();
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(Ref<Mixed>(&next).get(), &next);
}

TEST_F(LifecycleTest, SceneSwitchEndsTheOldSceneBeforeTheNewOneStarts) {
    frames(1);
    journal().clear();
    engine->scenes.load("two");
    frames(1);
    // C was never active: it is destroyed without ever hearing of it.
    EXPECT_EQ(journal(), (Lines{"A:disable", "A:destroy", "B:disable", "B:destroy", "D:destroy",
                                "E:create", "E:enable", "E:start", "E:step", "E:frame", "E:late", "E:gui"}));
}

// A host's scripted input comes after the frame's scene switch and start
// calls, so it reaches a scene switched to in that very frame.
TEST_F(LifecycleTest, FrameInputComesAfterTheSceneSwitchAndTheStartCalls) {
    frames(1);
    journal().clear();
    engine->frameInput = [&] {
        GameObject* e = engine->find("E");
        journal().push_back(e ? "input sees E" : "input sees no E");
    };
    engine->scenes.load("two");
    frames(2);
    EXPECT_EQ(journal(), (Lines{"A:disable", "A:destroy", "B:disable", "B:destroy", "D:destroy",
                                "E:create", "E:enable", "E:start", "input sees E", "E:step", "E:frame", "E:late",
                                "E:gui", "input sees E", "E:step", "E:frame", "E:late", "E:gui"}));
}

TEST_F(LifecycleTest, QuitCallsTheActiveComponentsThenDestroysEverything) {
    frames(1);
    journal().clear();
    engine->shutdown();
    EXPECT_EQ(journal(), (Lines{"A:quit", "B:quit", "A:disable", "A:destroy", "B:disable", "B:destroy",
                                "D:destroy"}));
    journal().clear();
    engine->shutdown();
    EXPECT_TRUE(journal().empty());
}

TEST_F(LifecycleTest, ComponentsAddedDuringAFrameStartInTheNextOne) {
    frames(1);
    journal().clear();
    GameObject& made = engine->createObject("F");
    made.addComponent<Recorder>();
    EXPECT_EQ(journal(), (Lines{"F:create", "F:enable"}));
    journal().clear();
    frames(1);
    EXPECT_EQ(journal().front(), "F:start");
}

// Adds a recorder to its own object and to the next one while the scene is
// being created: each added component hears of it exactly once.
class Grower : public Component {
public:
    static void describe(TypeBuilder<Grower>& type) { type.name("Grower"); }
    void onCreate() override {
        gameObject().addComponent<Recorder>();
        engine().world.roots()[1]->addComponent<Recorder>();
    }
};

TEST_F(EngineTest, ComponentsAddedWhileASceneIsCreatedAreCreatedAndEnabledOnce) {
    writeScene("s", R"([{"name": "G", "components": [{"type": "Grower"}]}, {"name": "H"}])");
    start();
    engine->registry.add<Grower>();
    engine->registry.add<Recorder>();
    engine->scenes.load("s");
    frames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"G:create", "G:enable", "H:create", "H:enable", "G:start",
                                                   "H:start", "G:step", "H:step", "G:frame", "H:frame", "G:late",
                                                   "H:late", "G:gui", "H:gui"}));
}

// An error inside one call ends only that call.
class Faulty : public Component {
public:
    static void describe(TypeBuilder<Faulty>& type) { type.name("Faulty").field("target", &Faulty::target); }
    Ref<GameObject> target;
    int frames = 0;
    void onFrame() override {
        ++frames;
        target->name = "reached";  // throws while the target is empty or gone
        journal().push_back("after");
    }
};

TEST_F(EngineTest, MissingReferenceEndsTheCallAndTheNextFrameRunsAgain) {
    writeScene("s", R"([
        {"id": "f", "name": "F", "components": [{"type": "Faulty"}, {"type": "Faulty", "fields": {"target": {"object": "t"}}}]},
        {"id": "t", "name": "T"}])");
    start();
    engine->registry.add<Faulty>();
    engine->scenes.load("s");
    frames(2);
    auto* broken = engine->find("F")->getComponents<Faulty>()[0];
    EXPECT_EQ(broken->frames, 2);
    EXPECT_EQ(engine->log.errors().size(), 2u);
    EXPECT_EQ(engine->log.errors()[0],
              "missing reference: the object is not assigned or was destroyed, in Faulty on \"F\"");
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "after"), 2);  // the second one went on

    // A destroyed target reads as missing from the end of that frame on.
    engine->destroy(*engine->find("reached"));
    frames(2);
    EXPECT_EQ(engine->log.errors().size(), 2u + 2u + 1u);
}

class Listener : public Component {
public:
    static void describe(TypeBuilder<Listener>& type) {
        type.name("Listener").handler("OnPing", &Listener::OnPing).handler("OnValue", &Listener::OnValue);
    }
    void OnPing() { journal().push_back(gameObject().name + ":ping"); }
    void OnValue(float value) { journal().push_back("value " + std::to_string(value)); }
};

TEST_F(EngineTest, MessagesRunEveryHandlerOfThatNameAndReportNoReceiver) {
    start();
    GameObject& object = engine->createObject("Box");
    object.addComponent<Listener>();
    object.addComponent<Listener>();
    EXPECT_TRUE(engine->sendMessage(object, "OnPing"));
    EXPECT_EQ(journal(), (std::vector<std::string>{"Box:ping", "Box:ping"}));
    EXPECT_FALSE(engine->sendMessage(object, "rotatorReset"));
    EXPECT_EQ(engine->log.errors(), std::vector<std::string>{"message \"rotatorReset\" has no receiver on \"Box\""});
    engine->sendMessage(object, "OnValue", 2.5f);
    EXPECT_EQ(journal().back(), "value 2.500000");
    // The wrong kind of argument is an error of that call, not a crash.
    engine->sendMessage(object, "OnValue", std::string("x"));
    EXPECT_EQ(engine->log.errors().size(), 3u);
}

}  // namespace
}  // namespace bookar::test_support
