// The input timeline, loaded from a file and fed to a real engine frame by
// frame the way the run command feeds it.
#include "host/timeline.h"

#include <optional>

#include "platform/ar/ar_source.h"
#include "platform/gui/gui.h"

#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

// The slice of the input that the first test compares, copied out after each frame so that the
// whole run can be held against a table with one row per frame.
struct FrameInput {
    bool escape, a;
    std::vector<int> fingers;
    // The defaulted comparison covers the three fields above, fingers in their order included, and
    // is what lets whole vectors of rows go into one EXPECT_EQ.
    bool operator==(const FrameInput&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FrameInput. Without it, a failed comparison would print the rows as raw bytes instead of
// readable fields.
void PrintTo(const FrameInput& input, std::ostream* out) {
    *out << "{escape " << input.escape << ", a " << input.a << ", fingers " << ::testing::PrintToString(input.fingers)
         << "}";
}

// GoogleTest builds a new fixture object for each test, so no test sees the input file or the data
// folder of another.
class TimelineTest : public ::testing::Test {
protected:
    // Writes the text under one fixed name and returns its path. A second call in the same test
    // replaces the first file, so load each timeline before calling this again, as the tests below
    // do.
    std::filesystem::path file(const std::string& text) {
        folder.write("input.json", text);
        return folder.path / "input.json";
    }
    // The input file goes to folder, the engine keeps its data in data, and content holds the
    // scene that the tap test writes.
    TempFolder folder, data, content;
};

// Follows two keys and two touches over ten frames. Escape is down from frame 2 and released in 5,
// and A is down from 3 and released in 8, so they overlap in frames 3 and 4. The touches are given
// for frame 4 only.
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
        // The events of a frame have to be applied before the engine runs that frame. In the
        // opposite order, the state read below would lag one frame behind the numbers in the file.
        timeline.apply(frame, *engine);
        engine->frame();
        const Input& input = engine->input;
        // Read after the frame has run: the input still shows that frame's keys and touches until
        // the next apply and frame.
        FrameInput now{input.getKey(Key::Escape), input.getKey(Key::A), {}};
        for (const Touch& touch : input.touches()) now.fingers.push_back(touch.fingerId);
        seen.push_back(now);
        if (frame == 4) {
            // ASSERT rather than EXPECT, since the lines below index the first two touches and
            // must not run on a shorter list.
            ASSERT_EQ(input.touchCount(), 2);
            const Touch& moved = input.touches()[0];
            EXPECT_EQ(moved.phase, TouchPhase::Moved);
            EXPECT_EQ(moved.position, Vec2(10, 20));
            EXPECT_EQ(moved.deltaPosition, Vec2(1.5f, -2));
            EXPECT_EQ(input.touches()[1].phase, TouchPhase::Began);
            // The second touch gives no "movement" in the file, which counts as no movement at
            // all.
            EXPECT_EQ(input.touches()[1].deltaPosition, Vec2(0, 0));
        }
    }
    // Row n is frame n. Keys change only in the rows where an event names them, so A stays true
    // through frame 7, which has no event. The finger ids 7 and 8 appear in row 4 and are gone in
    // row 5 without any event that ends them.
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

// Types through a timeline into a keyboard opened beforehand: "fr" is appended, backspace takes
// off the last character, "é" is appended, and return marks the keyboard done. The "x" of frame 5
// comes after that and must leave its text alone.
TEST_F(TimelineTest, TextAndKeysGoToTheShownKeyboardElseToTheGui) {
    Timeline timeline = Timeline::load(file(R"([
        {"frame": 1, "text": "fr"},
        {"frame": 2, "key": "backspace", "down": true},
        {"frame": 3, "key": "backspace", "down": false},
        {"frame": 3, "text": "é"},
        {"frame": 4, "key": "return", "down": true},
        {"frame": 5, "key": "return", "down": false},
        {"frame": 5, "text": "x"}])"));
    std::unique_ptr<Engine> engine = makeEngine(data.path, {});
    Gui& gui = engine->system<Gui>();
    // The test keeps its own shared pointer, so the text can still be read in the frame after
    // return has finished the keyboard.
    std::shared_ptr<OnScreenKeyboard> keyboard = gui.openKeyboard("", KeyboardType::Default, false, false);
    std::vector<std::string> typed;
    for (int64_t frame = 0; frame < 6; ++frame) {
        timeline.apply(frame, *engine);
        // Taken between apply and the engine's frame, so it shows that apply itself changes the
        // keyboard's text, without waiting for the frame to run.
        typed.push_back(keyboard->text + (keyboard->done ? " done" : ""));
        engine->frame();
    }
    EXPECT_EQ(typed, (std::vector<std::string>{"", "fr", "f", "fé", "fé done", "fé done"}));
}

// Builds 60 events, two for each of 30 frames, in which only the order inside each pair tells
// whether the key ends up held.
TEST_F(TimelineTest, WithinAFrameTheFileOrderDecidesAlsoInALongFile) {
    // Frames listed from last to first, each pressing and releasing the key;
    // the event later in the file wins: held in even frames only. Long enough
    // that an unstable sort would mix up the pairs.
    constexpr int frameCount = 30;
    // A length of 1 means that only the opening bracket is there, so the first event gets no comma
    // before it. The closing bracket is added when the file is written.
    std::string text = "[";
    for (int frame = frameCount - 1; frame >= 0; --frame) {
        const bool held = frame % 2 == 0;
        // The wanted state is written last. Frame 29 gets down then up and ends released; frame 28
        // gets up then down and ends held.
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

// Earth is reported in frame 1 and updated in frame 3, while Mars is reported once and removed in
// frame 4. Frames without an event for a page must repeat its last report.
TEST_F(TimelineTest, TrackedPagesStayReportedWithTheirLastPoseUntilRemoved) {
    Timeline timeline = Timeline::load(file(R"([
        {"frame": 1, "images": [{"name": "Earth", "state": "limited", "position": [0, 0, 0.4]},
                                {"name": "Mars", "state": "tracking", "rotation": [0, 0, 0, 2]}]},
        {"frame": 3, "images": [{"name": "Earth", "state": "tracking", "position": [0.1, 0, 0.5]}]},
        {"frame": 4, "removed": ["Mars", "Venus"]}])"));
    std::unique_ptr<Engine> engine = makeEngine(data.path, {});
    std::vector<std::string> seen;
    for (int64_t frame = 0; frame < 6; ++frame) {
        timeline.apply(frame, *engine);
        engine->frame();
        std::string now;
        // Each page becomes name/state@z, with z cut to three characters: 0.4 prints as 0.400000
        // and is kept as 0.4. That suits the distances used here, from 0 up to below 10.
        for (const ImageReport& image : engine->system<ARSource>().images())
            now += image.name + "/" + std::to_string(static_cast<int>(image.state)) + "@" +
                   std::to_string(image.position.z).substr(0, 3) + " ";
        seen.push_back(now);
    }
    // State 1 is limited and 2 is tracking. Mars was given no position and so reads 0.0. The
    // update of Earth keeps its place ahead of Mars, and removing Venus, which was never reported,
    // changes nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"", "Earth/1@0.4 Mars/2@0.0 ", "Earth/1@0.4 Mars/2@0.0 ",
                                              "Earth/2@0.5 Mars/2@0.0 ", "Earth/2@0.5 ", "Earth/2@0.5 "}));
    // A rotation is taken as a turn: normalised, also where the squares of
    // its numbers overflow or vanish in a float.
    Timeline turned = Timeline::load(file(R"([{"frame": 0, "images": [{"name": "Mars", "state": "none", "rotation": [0, 0, 0, 2]}]}])"));
    // No engine frame is run here: the report can be found as soon as apply returns. Mars was
    // removed earlier, so this is a new report, with its unwritten position at zero.
    turned.apply(0, *engine);
    EXPECT_EQ(engine->system<ARSource>().find("Mars")->rotation, identityRotation());
    EXPECT_EQ(engine->system<ARSource>().find("Mars")->position, Vec3(0, 0, 0));
    // The square of 1e20 is 1e40, above the largest float of about 3.4e38, and the square of 1e-30
    // is far below the smallest. The first rotation has length 2e20, which gives 0.5 for each
    // part. The file writes x, y, z, w, but Quat is built with w first, so the z of the second
    // case is the last argument.
    const std::pair<const char*, Quat> extremes[] = {{"[1e20, 1e20, 1e20, 1e20]", Quat(0.5f, 0.5f, 0.5f, 0.5f)},
                                                     {"[0, 0, 1e-30, 0]", Quat(0, 0, 0, 1)}};
    for (const auto& [written, turn] : extremes) {
        SCOPED_TRACE(written);
        Timeline extreme = Timeline::load(
            file(std::string(R"([{"frame": 0, "images": [{"name": "Mars", "state": "none", "rotation": )") + written +
                 "}]}]"));
        extreme.apply(0, *engine);
        const Quat taken = engine->system<ARSource>().find("Mars")->rotation;
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(taken[i], turn[i], 1e-6f) << i;
    }
}

// The touches the engine saw in each frame, as "id phase x,y +dx,dy".
std::vector<std::string> touchesSeen(Timeline& timeline, Engine& engine, int frames) {
    // Runs the timeline from frame 0 and returns one string per frame, empty where there was no
    // touch. The numbering is its own and does not depend on frames the engine ran before.
    std::vector<std::string> seen;
    for (int64_t frame = 0; frame < frames; ++frame) {
        timeline.apply(frame, engine);
        engine.frame();
        std::string now;
        for (const Touch& t : engine.input.touches()) {
            // Indexed by the numeric value of the phase, so the names must stay in the order of
            // the TouchPhase enumerators.
            constexpr const char* phases[] = {"began", "moved", "stationary", "ended", "canceled"};
            // Coordinates are cut to whole pixels, not rounded, so the tests use positions and
            // steps that are whole numbers. The plus sign is fixed text and not the sign of the
            // movement.
            now += (now.empty() ? "" : " ") + std::to_string(t.fingerId) + " " + phases[static_cast<int>(t.phase)] + " " +
                   std::to_string(int(t.position.x)) + "," + std::to_string(int(t.position.y)) + " +" +
                   std::to_string(int(t.deltaPosition.x)) + "," + std::to_string(int(t.deltaPosition.y));
        }
        seen.push_back(now);
    }
    return seen;
}

// Frames 1 to 4 make three steps, so the drag from 10,20 to 40,80 moves 30/3 = 10 and 60/3 = 20
// each frame. Its "began" holds for the first frame only and turns into moved after that, while
// the resting finger stays stationary. "until" is inclusive: 40,80 is reached in frame 4 itself.
TEST_F(TimelineTest, ASpanHoldsItsTouchesEveryFrameAndADragMovesThemEvenly) {
    // Finger 0 goes down and is dragged over frames 1 to 4; finger 1 rests over
    // frames 2 and 3 and is joined by a one-frame touch of another event.
    Timeline timeline = Timeline::load(file(R"([
        {"frame": 1, "until": 4, "touches": [{"id": 0, "phase": "began", "drag": {"from": [10, 20], "to": [40, 80]}}]},
        {"frame": 2, "until": 3, "touches": [{"id": 1, "phase": "stationary", "position": [5, 5]}]},
        {"frame": 3, "touches": [{"id": 2, "phase": "began", "position": [7, 7]}]},
        {"frame": 5, "touches": [{"id": 0, "phase": "ended", "position": [40, 80]}]}])"));
    std::unique_ptr<Engine> engine = makeEngine(data.path, {});
    EXPECT_EQ(touchesSeen(timeline, *engine, 7),
              (std::vector<std::string>{"", "0 began 10,20 +0,0", "0 moved 20,40 +10,20 1 stationary 5,5 +0,0",
                                        "0 moved 30,60 +10,20 1 stationary 5,5 +0,0 2 began 7,7 +0,0",
                                        "0 moved 40,80 +10,20", "0 ended 40,80 +0,0", ""}));
}

// Plate lies 100 right of the centre and 50 below zero in y, so its tap lands at 640 + 100 = 740
// and 360 - 50 = 310. Far would be at x 2640, beyond the 1280 wide screen. Each tap that finds its
// target begins in the event's frame and ends in the next one at the same place.
TEST_F(TimelineTest, ATapTouchesTheCentreOfWhereTheObjectIsDrawnForOneFrame) {
    // On the default 1280 x 720 screen, widgets are laid out in pixels from its centre.
    content.writeScene("taps", R"([
        {"name": "Plate", "transform": {"position": [100, -50, 0]},
         "components": [{"type": "Label", "fields": {"text": "Go"}}]},
        {"name": "Far", "transform": {"position": [2000, 0, 0]},
         "components": [{"type": "Label", "fields": {"text": "Away"}}]},
        {"name": "Bare"},
        {"name": "Eye", "components": [{"type": "Camera"}]},
        {"name": "Cube", "transform": {"position": [0, 0, 10]}, "components": [{"type": "Renderer", "fields": {"mesh": "cube"}}]},
        {"name": "Behind", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Renderer", "fields": {"mesh": "cube"}}]}])");
    std::unique_ptr<Engine> engine = makeEngine(data.path, {.contentFolders = {content.path}});
    ASSERT_TRUE(engine->scenes.load("taps"));
    engine->frame();
    Timeline timeline = Timeline::load(file(R"([
        {"frame": 1, "tap": "Plate"}, {"frame": 3, "tap": "Far"}, {"frame": 3, "tap": "Bare"},
        {"frame": 4, "tap": "Nobody"}, {"frame": 5, "tap": "Cube"}, {"frame": 7, "tap": "Behind"}])"));
    const std::string finger = std::to_string(Timeline::tapFingerId);
    // A renderer is aimed at where the camera that draws it shows its bounds: the cube ahead in the middle.
    EXPECT_EQ(touchesSeen(timeline, *engine, 9),
              (std::vector<std::string>{"", finger + " began 740,310 +0,0", finger + " ended 740,310 +0,0", "", "",
                                        finger + " began 640,360 +0,0", finger + " ended 640,360 +0,0", "", ""}));
    // A tap that cannot be aimed makes no touch and does not stop the run; the error line in the
    // log is its only trace. Other log levels are left out, so further messages do not disturb the
    // comparison.
    std::vector<std::string> errors;
    for (const LogLine& line : engine->log.lines)
        if (line.level == LogLevel::Error) errors.push_back(line.text);
    // In the order of the events, with the two of frame 3 in file order. An object that is missing
    // gets another message than one that exists but is not drawn, whether it is off the screen,
    // has nothing to draw or is behind the camera.
    EXPECT_EQ(errors, (std::vector<std::string>{"input: \"Far\" is not drawn on the screen, so it cannot be tapped",
                                                "input: \"Bare\" is not drawn on the screen, so it cannot be tapped",
                                                "input: no active object named \"Nobody\" to tap",
                                                "input: \"Behind\" is not drawn on the screen, so it cannot be tapped"}));
}

// One input file that must be refused, with the exact message expected for it.
struct BadTimeline {
    const char* name;
    std::optional<std::string> text;  // none: no file at all
    std::string problem;  // what follows "input file PATH: "
};

// Events are counted from 0 by their place in the file, not by their frame: the unknown event kind
// is in frame 3 but is event 1. Problems with the file as a whole name no event. That includes
// 1e400, which already fails in the JSON parser, whereas 1e300 fits a double and is refused only
// when its field is read as a float.
const BadTimeline badTimelines[] = {
    {"no file", std::nullopt, "cannot be read"},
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
     "event 1: the event has none of the keys key, text, touches, tap, press, value, images, removed, tilt, orientation, light"},
    {"text not a text", R"([{"frame": 0, "text": 5}])", "event 0: \"text\" must be a text"},
    {"tap of no name", R"([{"frame": 0, "tap": ""}])", "event 0: \"tap\" must name an object"},
    {"span ending before it begins", R"([{"frame": 4, "until": 3, "touches": []}])",
     "event 0: \"until\" must be a whole number of a frame from \"frame\" on"},
    {"span of a key", R"([{"frame": 0, "until": 3, "key": "a", "down": true}])",
     "event 0: only touches are held over a span (\"until\")"},
    {"drag without a span", R"([{"frame": 0, "touches": [{"id": 1, "phase": "moved", "drag": {"from": [0, 0], "to": [1, 1]}}]}])",
     "event 0: a touch with \"drag\" needs its event's \"until\""},
    {"drag beside a position",
     R"([{"frame": 0, "until": 2, "touches": [{"id": 1, "phase": "moved", "position": [0, 0], "drag": {"from": [0, 0], "to": [1, 1]}}]}])",
     "event 0: a dragged touch takes its position and movement from \"drag\""},
    {"drag without its end",
     R"([{"frame": 0, "until": 2, "touches": [{"id": 1, "phase": "moved", "drag": {"from": [0, 0]}}]}])",
     "event 0: \"to\" must be [x, y] in pixels"},
    {"touch without phase", R"([{"frame": 0, "touches": [{"id": 1, "position": [0, 0]}]}])",
     "event 0: a touch needs \"phase\": began, moved, stationary, ended or canceled"},
    {"page state by another name", R"([{"frame": 0, "images": [{"name": "Earth", "state": "Tracking"}]}])",
     "event 0: a tracked page needs \"state\": none, limited or tracking"},
    {"page without name", R"([{"frame": 0, "images": [{"state": "tracking"}]}])",
     "event 0: a page is named by its reference image's name, a non-empty text"},
    {"page position of two numbers", R"([{"frame": 0, "images": [{"name": "Earth", "state": "none", "position": [0, 1]}]}])",
     "event 0: \"position\" must be [x, y, z]"},
    {"zero rotation", R"([{"frame": 0, "images": [{"name": "Earth", "state": "none", "rotation": [0, 0, 0, 0]}]}])",
     "event 0: \"rotation\" must not be all zero"},
    {"removed names not a list", R"([{"frame": 0, "removed": "Earth"}])",
     "event 0: \"removed\" must be an array of page names"},
    // Numbers a double or a float cannot hold are refused as a scene file refuses them.
    {"frame beyond a double", R"([{"frame": 1e400, "key": "a", "down": true}])",
     "cannot be read ([json.exception.out_of_range.406] number overflow parsing '1e400')"},
    {"pose beyond a double",
     R"([{"frame": 0, "images": [{"name": "Earth", "state": "none", "position": [1e400, 0, 0]}]}])",
     "cannot be read ([json.exception.out_of_range.406] number overflow parsing '1e400')"},
    {"position beyond a float",
     R"([{"frame": 0, "images": [{"name": "Earth", "state": "none", "position": [-1e300, 0, 0]}]}])",
     "event 0: \"position\" must be [x, y, z]: number out of the 32-bit float range"},
    {"rotation beyond a float",
     R"([{"frame": 0, "images": [{"name": "Earth", "state": "none", "rotation": [1e300, 0, 0, 1]}]}])",
     "event 0: \"rotation\" must be a quaternion [x, y, z, w]: number out of the 32-bit float range"},
    {"touch movement beyond a float",
     R"([{"frame": 0, "touches": [{"id": 1, "phase": "moved", "position": [0, 0], "movement": [1e39, 0]}]}])",
     "event 0: \"movement\" must be [x, y] in pixels: number out of the 32-bit float range"},
    {"touch id beyond 32 bits",
     R"([{"frame": 0, "touches": [{"id": 4294967296, "phase": "began", "position": [0, 0]}]}])",
     "event 0: a touch needs a whole-number \"id\": number out of the 32-bit range"},
    {"slider value beyond a float", R"([{"frame": 0, "value": {"object": "Slider", "value": 1e300}}])",
     "event 0: \"value\" needs a number or boolean \"value\": number out of the 32-bit float range"},
    {"nested too deep", "[" + std::string(300, '[') + std::string(300, ']') + "]", "nested deeper than 256 levels"},
};

TEST_F(TimelineTest, ErrorsNameTheFileAndTheEvent) {
    for (const BadTimeline& bad : badTimelines) {
        SCOPED_TRACE(bad.name);
        // The case without text points at a name that is never written in this test's folder, so
        // the load meets a file that does not exist.
        const std::filesystem::path path = bad.text ? file(*bad.text) : folder.path / "missing.json";
        try {
            // Reaching the next line means that the bad file was accepted. ADD_FAILURE records
            // this and lets the loop go on to the remaining cases. An exception of another type is
            // not caught here and fails the test.
            Timeline::load(path);
            ADD_FAILURE() << "loaded without error";
        } catch (const TimelineError& e) {
            // The whole message is compared, path included, so a change of wording in the loader
            // has to be made in the table too.
            EXPECT_EQ(std::string(e.what()), "input file " + path.string() + ": " + bad.problem);
        }
    }
}

}  // namespace
}  // namespace bookar::test_support
