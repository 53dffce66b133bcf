// The input timeline, loaded from a file and fed to a real engine frame by
// frame the way the run command feeds it.
#include "host/timeline.h"

#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

struct FrameInput {
    bool escape, a;
    std::vector<int> fingers;
    bool operator==(const FrameInput&) const = default;
};

void PrintTo(const FrameInput& input, std::ostream* out) {
    *out << "{escape " << input.escape << ", a " << input.a << ", fingers " << ::testing::PrintToString(input.fingers)
         << "}";
}

class TimelineTest : public ::testing::Test {
protected:
    std::filesystem::path file(const std::string& text) {
        folder.write("input.json", text);
        return folder.path / "input.json";
    }
    TempFolder folder, data;
};

TEST_F(TimelineTest, KeysStayHeldUntilReleasedAndTouchesLastOneFrame) {
    // Deliberately out of frame order: the file's order within a frame is all
    // that may count.
    Timeline timeline = Timeline::load(file(R"([
        {"frame": 5, "key": "escape", "down": false},
        {"frame": 4, "touches": [{"id": 7, "phase": "moved", "position": [10, 20], "movement": [1.5, -2]},
                                 {"id": 8, "phase": "began", "position": [30, 40]}]},
        {"frame": 2, "key": "escape", "down": true},
        {"frame": 3, "key": "a", "down": true},
        {"frame": 6, "key": "a", "down": false},
        {"frame": 6, "key": "a", "down": true},
        {"frame": 8, "key": "a", "down": false}])"));
    std::unique_ptr<Engine> engine = makeEngine(data.path, {});

    std::vector<FrameInput> seen;
    for (int64_t frame = 0; frame < 10; ++frame) {
        timeline.apply(frame, *engine);
        engine->frame();
        const Input& input = engine->input;
        FrameInput now{input.getKey(Key::Escape), input.getKey(Key::A), {}};
        for (const Touch& touch : input.touches()) now.fingers.push_back(touch.fingerId);
        seen.push_back(now);
        if (frame == 4) {
            ASSERT_EQ(input.touchCount(), 2);
            const Touch& moved = input.touches()[0];
            EXPECT_EQ(moved.phase, TouchPhase::Moved);
            EXPECT_EQ(moved.position, Vec2(10, 20));
            EXPECT_EQ(moved.deltaPosition, Vec2(1.5f, -2));
            EXPECT_EQ(input.touches()[1].phase, TouchPhase::Began);
            EXPECT_EQ(input.touches()[1].deltaPosition, Vec2(0, 0));
        }
    }
    EXPECT_EQ(seen, (std::vector<FrameInput>{{false, false, {}},
                                             {false, false, {}},
                                             {true, false, {}},
                                             {true, true, {}},
                                             {true, true, {7, 8}},
                                             {false, true, {}},
                                             {false, true, {}},  // up then down again in one frame: down
                                             {false, true, {}},
                                             {false, false, {}},
                                             {false, false, {}}}));
}

TEST_F(TimelineTest, WithinAFrameTheFileOrderDecidesAlsoInALongFile) {
    // Frames listed from last to first, each pressing and releasing the key;
    // the event later in the file wins: held in even frames only. Long enough
    // that an unstable sort would mix up the pairs.
    constexpr int frameCount = 30;
    std::string text = "[";
    for (int frame = frameCount - 1; frame >= 0; --frame) {
        const bool held = frame % 2 == 0;
        for (bool down : {!held, held})
            text += std::string(text.size() > 1 ? ", " : "") + "{\"frame\": " + std::to_string(frame) +
                    ", \"key\": \"a\", \"down\": " + (down ? "true" : "false") + "}";
    }
    Timeline timeline = Timeline::load(file(text + "]"));
    std::unique_ptr<Engine> engine = makeEngine(data.path, {});
    for (int frame = 0; frame < frameCount; ++frame) {
        timeline.apply(frame, *engine);
        engine->frame();
        EXPECT_EQ(engine->input.getKey(Key::A), frame % 2 == 0) << "frame " << frame;
    }
}

struct BadTimeline {
    const char* name;
    const char* text;  // nullptr: no file at all
    std::string problem;  // what follows "input file PATH: "
};

const BadTimeline badTimelines[] = {
    {"no file", nullptr, "cannot be read"},
    {"not an array", R"({"frame": 1, "key": "escape", "down": true})", "must hold one JSON array of events"},
    {"missing frame", R"([{"frame": 0, "key": "a", "down": true}, {"key": "escape", "down": true}])",
     "event 1: \"frame\" must be a whole number from 0"},
    {"negative frame", R"([{"frame": -3, "key": "a", "down": true}])", "event 0: \"frame\" must be a whole number from 0"},
    {"unknown key name",
     R"([{"frame": 0, "key": "a", "down": true}, {"frame": 1, "key": "a", "down": false},
         {"frame": 2, "key": "volume", "down": true}])",
     "event 2: unknown key \"volume\""},
    {"key without down", R"([{"frame": 0, "key": "a"}])", "event 0: a key event needs \"down\": true or false"},
    {"unknown event kind", R"([{"frame": 0, "key": "a", "down": true}, {"frame": 3, "mouse": [1, 2]}])",
     "event 1: the event has none of the keys key, touches, press, value, images, removed"},
    {"touch without phase", R"([{"frame": 0, "touches": [{"id": 1, "position": [0, 0]}]}])",
     "event 0: a touch needs \"phase\": began, moved, stationary, ended or canceled"},
};

TEST_F(TimelineTest, ErrorsNameTheFileAndTheEvent) {
    for (const BadTimeline& bad : badTimelines) {
        SCOPED_TRACE(bad.name);
        const std::filesystem::path path = bad.text ? file(bad.text) : folder.path / "missing.json";
        try {
            Timeline::load(path);
            ADD_FAILURE() << "loaded without error";
        } catch (const TimelineError& e) {
            EXPECT_EQ(std::string(e.what()), "input file " + path.string() + ": " + bad.problem);
        }
    }
}

}  // namespace
}  // namespace bookar::test_support
