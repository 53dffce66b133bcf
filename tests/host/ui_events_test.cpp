// Button presses and slider and toggle values from the input timeline reach
// the handlers the scene wired to them.
#include "host/timeline.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/ui/value_control.h"

#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

// Writes each call it receives into the journal.
class Receiver : public Component {
public:
    // The strings registered here are the names the scene below uses: "Receiver" as a component
    // type, and the three handler names in the "handler" fields. Renaming one means changing the
    // scene text too.
    static void describe(TypeBuilder<Receiver>& type) {
        type.name("Receiver")
            .handler("OnPress", &Receiver::OnPress)
            .handler("OnSpeed", &Receiver::OnSpeed)
            .handler("OnCamera", &Receiver::OnCamera);
    }
    void OnPress(GameObject* sender) { journal().push_back("press from " + sender->name); }
    void OnSpeed(float value) { journal().push_back("speed " + std::to_string(value)); }
    void OnCamera(bool on) { journal().push_back(std::string("camera ") + (on ? "on" : "off")); }
};

// SetUp loads one scene of controls, `play` drives it from a timeline, and the tests then compare
// the journal written by Receiver and the log's errors.
class UiEventsTest : public EngineTest {
protected:
    void SetUp() override {
        // The id "r" is what each "target" refers to. Three buttons are set apart on purpose:
        // "off" has its component disabled, "loose" has no target, and "hidden" sits on an
        // inactive object.
        writeScene("ui", R"([
            {"id": "r", "name": "Receiver", "components": [{"type": "Receiver"}]},
            {"name": "play", "components": [{"type": "Button", "fields": {"target": {"object": "r"}, "handler": "OnPress"}}]},
            {"name": "off", "components": [{"type": "Button", "enabled": false,
                                            "fields": {"target": {"object": "r"}, "handler": "OnPress"}}]},
            {"name": "loose", "components": [{"type": "Button", "fields": {"handler": "OnPress"}}]},
            {"name": "speed", "components": [{"type": "Slider", "fields": {"value": 0.5, "target": {"object": "r"}, "handler": "OnSpeed"}}]},
            {"name": "camera", "components": [{"type": "Toggle", "fields": {"target": {"object": "r"}, "handler": "OnCamera"}}]},
            {"name": "hidden", "active": false, "components": [{"type": "Button", "fields": {"target": {"object": "r"}, "handler": "OnPress"}}]}
        ])");
        // The scene names the type Receiver, so it is registered before the load.
        start().registry.add<Receiver>();
        ASSERT_TRUE(engine->scenes.load("ui"));
    }
    // Runs frames 0 to `count` - 1. An event numbered `count` or higher would never be applied, so
    // `count` must exceed the last event's frame.
    void play(const std::string& events, int count) {
        content.write("input.json", events);
        Timeline timeline = Timeline::load(content.path / "input.json");
        for (int frame = 0; frame < count; ++frame) {
            // The events of a frame go in before the engine runs that same frame.
            timeline.apply(frame, *engine);
            engine->frame();
        }
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> texts;
        for (const LogLine& line : engine->log.lines)
            if (line.level == LogLevel::Error) texts.push_back(line.text);
        return texts;
    }
};

TEST_F(UiEventsTest, ControlsCallTheirHandlersOnlyWhenPressedOrChanged) {
    // The slider starts at 0.5, so setting 0.5 changes nothing and calls no handler, while 7 is
    // held to 1. The toggle takes true and 1 as the same state, so the second event of frame 3 is
    // silent, and 0 switches it off.
    play(R"([
        {"frame": 1, "press": "play"},
        {"frame": 1, "press": "off"},
        {"frame": 2, "value": {"object": "speed", "value": 0.5}},
        {"frame": 2, "value": {"object": "speed", "value": 7}},
        {"frame": 3, "value": {"object": "camera", "value": true}},
        {"frame": 3, "value": {"object": "camera", "value": 1}},
        {"frame": 4, "value": {"object": "camera", "value": 0}}])",
         6);
    EXPECT_EQ(journal(), (std::vector<std::string>{"press from play", "speed 1.000000", "camera on", "camera off"}));
    EXPECT_EQ(engine->find("speed")->getComponent<Slider>()->value, 1.0f);
    EXPECT_TRUE(errors().empty());
}

TEST_F(UiEventsTest, MissingObjectsControlsAndTargetsAreReportedAndTheRunGoesOn) {
    // The first four events each fail in a different way, all in frame 1. The press in frame 2
    // then shows that later events still arrive.
    play(R"([
        {"frame": 1, "press": "hidden"},
        {"frame": 1, "press": "speed"},
        {"frame": 1, "value": {"object": "play", "value": 1}},
        {"frame": 1, "press": "loose"},
        {"frame": 2, "press": "play"}])",
         4);
    EXPECT_EQ(journal(), (std::vector<std::string>{"press from play"}));
    EXPECT_EQ(errors(), (std::vector<std::string>{
                            "input: no active object named \"hidden\" to press",
                            "input: \"speed\" has no button to press",
                            "input: \"play\" has no slider or toggle to set",
                            "missing reference: the object is not assigned or was destroyed, in Button on \"loose\""}));
}

TEST(UiEventsFile, BadControlEventsNameWhatIsWrong) {
    TempFolder folder;
    // In turn: an empty name, a number as the name, a value event without its value, a text as the
    // value, and a bare number where an object belongs. Loading alone must throw, so no engine is
    // started.
    for (const char* events : {R"([{"frame": 0, "press": ""}])", R"([{"frame": 0, "press": 3}])",
                               R"([{"frame": 0, "value": {"object": "speed"}}])",
                               R"([{"frame": 0, "value": {"object": "speed", "value": "high"}}])",
                               R"([{"frame": 0, "value": 0.5}])"}) {
        folder.write("input.json", events);
        EXPECT_THROW(Timeline::load(folder.path / "input.json"), TimelineError) << events;
    }
}

}  // namespace
}  // namespace bookar::test_support
