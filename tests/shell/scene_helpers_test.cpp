// The small helpers scenes carry: the animation start offset, the AR main
// label and the object kept across loads.
#include <algorithm>

#include "platform/animation/animation.h"
#include "platform/core/world.h"
#include "platform/ui/label.h"
#include "shell/shell_components.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

// Checks shell components through whole scenes instead of calling them directly: a test writes a
// scene as JSON into the temporary content folder, starts an engine on it, loads the scene and
// steps it by frames of 0.02 s. It then reads the outcome from the live components, the engine's
// log and the journal that the Probe components fill. Starting an engine empties that journal, so
// counts taken from it cover one engine's life. Tests that loop over cases drop the engine at the
// end of each pass and rewrite the scene files before the next start.
constexpr const char* animationJson =
    R"({"type": "Animation", "fields": {"clip": "spin", "clips": [{"name": "spin", "length": 60, "loop": true}]}})";

// startsAt is the clip time in seconds at which playback should begin. The largest, 30, lies well
// inside the clip's length of 60, so the two frames stepped cannot reach the loop point.
struct DelayCase {
    const char* name;
    const char* delayComponent;
    bool delayListedFirst;
    float startsAt;
};

const DelayCase delayCases[] = {
    {"the default", R"({"type": "AnimationDelay"})", false, 30.0f},
    {"delay 0", R"({"type": "AnimationDelay", "fields": {"delay": 0}})", false, 0.0f},
    {"delay 12.5", R"({"type": "AnimationDelay", "fields": {"delay": 12.5}})", false, 12.5f},
    // The animation's own start must not undo the offset, whichever comes first.
    {"listed before the animation", R"({"type": "AnimationDelay"})", true, 30.0f},
};

class SceneHelpersTest : public EngineTestWith<registerShellComponents> {};

TEST_F(SceneHelpersTest, AnimationDelaySetsWhereTheDefaultClipStarts) {
    for (const DelayCase& c : delayCases) {
        SCOPED_TRACE(c.name);
        std::string components = c.delayListedFirst ? std::string(c.delayComponent) + ", " + animationJson
                                                    : std::string(animationJson) + ", " + c.delayComponent;
        content.writeScene("clock", R"([{"name": "Dial", "components": [)" + components + "]}]");
        start();
        ASSERT_TRUE(engine->scenes.load("clock"));
        frames(1);
        auto* animation = engine->find("Dial")->getComponent<Animation>();
        AnimationState* state = animation->state("spin");
        ASSERT_NE(state, nullptr);
        // The first frame already plays on from the offset; nothing is postponed.
        EXPECT_TRUE(state->playing);
        // With the 0.02 s clock, delay 12.5 gives 12.52 after the first frame and 12.54 after the
        // second.
        EXPECT_NEAR(state->time, c.startsAt + engine->time.frameDuration, 1e-4);
        frames(1);
        EXPECT_NEAR(state->time, c.startsAt + 2 * engine->time.frameDuration, 1e-4);
        EXPECT_TRUE(engine->log.errors().empty());
        // The animation and state pointers die with the engine. Without the reset, start() would
        // build the next engine while this one still exists.
        engine.reset();
    }
}

// One Probe shares the object with the failing component and the other sits elsewhere, to show
// that the failure stops neither its neighbour nor the rest of the scene.
TEST_F(SceneHelpersTest, AnimationDelayWithoutAnimationLogsTheMissingReferenceAndTheSceneGoesOn) {
    content.writeScene("clock", R"([
        {"name": "Dial", "components": [{"type": "AnimationDelay"}, {"type": "Probe"}]},
        {"name": "Other", "components": [{"type": "Probe"}]}])");
    start();
    ASSERT_TRUE(engine->scenes.load("clock"));
    frames(3);
    // The whole list is compared, so the error has to appear exactly once although three frames
    // run.
    EXPECT_EQ(engine->log.errors(),
              std::vector<std::string>{
                  "missing reference: the component is not assigned or was destroyed, in AnimationDelay on \"Dial\""});
    EXPECT_EQ(framesSeenBy("Dial"), 3);
    EXPECT_EQ(framesSeenBy("Other"), 3);
}

constexpr const char* arMainText =
    "Download your Trigger to your phone then print it out to kick off your AR experience";

struct LabelCase {
    const char* name;
    const char* components;
    const char* language;
};

// The preset text "old" shows that an existing text is replaced, in either component order.
const LabelCase labelCases[] = {
    {"label first", R"({"type": "Label", "fields": {"text": "old"}}, {"type": "ARMainLabelLanguage"})", "English"},
    {"label after it", R"({"type": "ARMainLabelLanguage"}, {"type": "Label", "fields": {"text": "old"}})", "English"},
    {"another system language", R"({"type": "Label"}, {"type": "ARMainLabelLanguage"})", "German"},
};

TEST_F(SceneHelpersTest, ARMainLabelGetsTheFixedTextInEveryLanguage) {
    for (const LabelCase& c : labelCases) {
        SCOPED_TRACE(c.name);
        content.writeScene("ar", std::string(R"([{"name": "Title", "components": [)") + c.components + "]}]");
        // Only the language is given; start() fills the empty list of content folders with the
        // fixture's own folder.
        start({.systemLanguage = c.language});
        ASSERT_TRUE(engine->scenes.load("ar"));
        frames(1);
        EXPECT_EQ(engine->find("Title")->getComponent<Label>()->text, arMainText);
        EXPECT_TRUE(engine->log.errors().empty());
        engine.reset();
    }
}

TEST_F(SceneHelpersTest, ARMainLabelWithoutLabelLogsTheMissingReferenceAndTheSceneGoesOn) {
    content.writeScene("ar", R"([{"name": "Title", "components": [{"type": "ARMainLabelLanguage"}, {"type": "Probe"}]}])");
    start();
    ASSERT_TRUE(engine->scenes.load("ar"));
    frames(3);
    EXPECT_EQ(engine->log.errors(),
              std::vector<std::string>{"missing reference: the component is not assigned or was destroyed, in "
                                       "ARMainLabelLanguage on \"Title\""});
    EXPECT_EQ(framesSeenBy("Title"), 3);
}

// NoDestroy on the root or on a child: either way the whole tree stays.
const char* const markedObjects[] = {"Keeper", "Keeper/Hand"};

TEST_F(SceneHelpersTest, NoDestroyKeepsItsObjectAliveAcrossLaterLoads) {
    for (const char* marked : markedObjects) {
        SCOPED_TRACE(marked);
        // Adds NoDestroy to the one path under test. Building a std::string makes == compare
        // characters, where two plain char pointers would compare addresses.
        auto componentsOf = [&](const char* path) {
            std::string list = R"({"type": "Probe"}, {"type": "Label", "fields": {"text": "kept"}})";
            return std::string(marked) == path ? list + R"(, {"type": "NoDestroy"})" : list;
        };
        content.writeScene("first", R"([
            {"id": "keeper", "name": "Keeper", "components": [)" + componentsOf("Keeper") + R"(]},
            {"name": "Hand", "parent": "keeper", "components": [)" + componentsOf("Keeper/Hand") + R"(]},
            {"name": "Other", "components": [{"type": "Probe"}]}])");
        content.writeScene("second", R"([{"name": "Second", "components": [{"type": "Probe"}]}])");
        content.writeScene("third", R"([{"name": "Third", "components": [{"type": "Probe"}]}])");
        start();
        ASSERT_TRUE(engine->scenes.load("first"));
        frames(1);
        GameObject* keeper = engine->find("Keeper");
        ASSERT_NE(keeper, nullptr);
        // These references are held across the loads: they test false once their object is gone,
        // which a raw pointer could not tell.
        Ref<Label> keeperLabel = keeper->getComponent<Label>();
        Ref<Label> handLabel = keeper->transform.child(0).gameObject().getComponent<Label>();
        Ref<GameObject> other = engine->find("Other");
        ASSERT_TRUE(other);

        ASSERT_TRUE(engine->scenes.load("second"));
        frames(1);
        ASSERT_TRUE(engine->scenes.load("third"));
        // One frame in each of the first two scenes and two in the third add up to the 4 that a
        // surviving Probe must have seen.
        frames(2);

        EXPECT_EQ(loadedScenes(engine->log), (std::vector<std::string>{"first", "second", "third"}));
        // The same address means that the object itself stayed and was not rebuilt by a later
        // load.
        EXPECT_EQ(engine->find("Keeper"), keeper);
        ASSERT_TRUE(keeperLabel);
        ASSERT_TRUE(handLabel);
        EXPECT_EQ(keeperLabel->text, "kept");
        EXPECT_EQ(&handLabel->gameObject().transform.parent()->gameObject(), keeper);
        // Its components run on through every frame and never start again.
        EXPECT_EQ(framesSeenBy("Keeper"), 4);
        EXPECT_EQ(framesSeenBy("Keeper/Hand"), 4);
        EXPECT_EQ(std::count(journal().begin(), journal().end(), "Keeper:start"), 1);
        // The others are gone with their scenes.
        EXPECT_FALSE(other);
        EXPECT_EQ(engine->find("Other"), nullptr);
        EXPECT_EQ(engine->find("Second"), nullptr);
        EXPECT_NE(engine->find("Third"), nullptr);
        // The roots are Keeper and Third; Hand hangs below Keeper and is not counted.
        EXPECT_EQ(engine->world.roots().size(), 2u);
        EXPECT_TRUE(engine->log.errors().empty());
        engine.reset();
    }
}

}  // namespace
}  // namespace bookar::test_support
