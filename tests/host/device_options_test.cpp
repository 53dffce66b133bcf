// The device the host pretends to be: the user's answers to permission
// dialogs, the random seed, the gyroscope, and the tilt, orientation and
// light estimate of the input timeline.
#include <nlohmann/json.hpp>

#include "host/timeline.h"
#include "platform/ar/ar_source.h"
#include "platform/services/device_sensors.h"
#include "support/engine_fixture.h"
#include "support/run_bookar.h"
#include "support/run_output.h"

namespace bookar::test_support {
namespace {

namespace fs = std::filesystem;

// Runs the bookar program with device options and checks its exit code, its output and what it
// stored. The run helper puts the subcommand, the data folder and a fixed frame time in front of
// the arguments a test gives. Runs within one test share that data folder, so settings stored by
// one are still there for the next and can be read with the settings subcommand. Each test gets a
// fixture of its own and so starts with new folders.
class DeviceOptionsTest : public ::testing::Test {
protected:
    Finished run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"run", "--data", data.path.string(), "--frame-time", "0.02"});
        return runBookar(arguments, scratch);
    }
    // Gives back the full path, ready to be passed to --input.
    fs::path write(const std::string& name, const std::string& text) {
        scratch.write(name, text);
        return scratch.path / name;
    }
    TempFolder data, scratch, content;
};

// The rejected options are a permission name that is not known, one permission given two different
// answers, and a seed that is negative or not a number. In a comma list one bad entry is enough:
// "camera,location" fails although camera alone is accepted.
TEST_F(DeviceOptionsTest, BadDeviceOptionsExitTwoWithOneLine) {
    const fs::path untouched = data.path / "never-made";
    const std::vector<std::vector<std::string>> usages = {
        {"--grant", "microphone"},
        {"--deny", "camera,location"},
        {"--grant", "camera", "--deny", "storage,camera"},
        {"--tap", "camera", "--grant", "camera"},
        {"--tap", "storage", "--deny", "storage"},
        {"--seed", "-1"},
        {"--seed", "many"},
    };
    for (auto usage : usages) {
        SCOPED_TRACE(::testing::PrintToString(usage));
        // Calls runBookar directly, not through run, because --data must name a folder that does
        // not exist yet. That it is still absent afterwards shows the options are checked before
        // anything is created there.
        usage.insert(usage.begin(), {"run", "--data", untouched.string(), "--frames", "1"});
        Finished result = runBookar(usage, scratch);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, "");
        // The first line break must also be the last character, which means exactly one line. An
        // empty text fails at starts_with, before size() - 1 could wrap around.
        EXPECT_TRUE(result.err.starts_with("bookar: ") && result.err.find('\n') == result.err.size() - 1) << result.err;
        EXPECT_FALSE(fs::exists(untouched));
    }
}

TEST_F(DeviceOptionsTest, APermissionLeftToTheUserWaitsForATapOnItsDialog) {
    // The request's ALLOW button lies at the card's bottom right, the card
    // centred on the 1280 x 720 screen; touches count from the bottom left.
    const fs::path tap = write("tap.json", R"([
        {"frame": 10, "touches": [{"id": 0, "phase": "began", "position": [753, 324], "movement": [0, 0]}]},
        {"frame": 11, "touches": [{"id": 0, "phase": "ended", "position": [753, 324], "movement": [0, 0]}]}])");
    // The unanswered run comes first because both runs use the same data folder: its 0 is read
    // before the tapped run stores 1. The second run also shows that a stored 0 does not keep the
    // request from being made again.
    for (const bool tapped : {false, true}) {
        SCOPED_TRACE(tapped ? "allowed by a tap" : "left unanswered");
        std::vector<std::string> arguments = {"--scene", "CameraPermission", "--frames", "60", "--tap", "camera"};
        if (tapped) arguments.insert(arguments.end(), {"--input", tap.string()});
        Finished asked = run(arguments);
        ASSERT_EQ(asked.exitCode, 0) << asked.err;
        EXPECT_NE(asked.out.find("device: permission request \"android.permission.CAMERA\"\n"), std::string::npos);
        Finished stored = runBookar({"settings", "--data", data.path.string(), "get", "CameraPermission"}, scratch);
        EXPECT_EQ(stored.out, tapped ? "int 1\n" : "int 0\n");
    }
}

// The first run follows the denial from the permission scene to the stored setting; the second
// starts the AR scene directly in the same data folder.
TEST_F(DeviceOptionsTest, ADeniedCameraIsStoredAndTheARSceneThenTracksNothing) {
    Finished asked = run({"--scene", "CameraPermission", "--frames", "60", "--deny", "camera", "--no-gyroscope"});
    ASSERT_EQ(asked.exitCode, 0) << asked.err;
    // The whole list is compared, so it also fixes the order: after the denial the app still moves
    // on to the photo permission and asks for storage.
    EXPECT_EQ(runLines(asked.out),
              "info: scene loaded: CameraPermission\n"
              "device: permission request \"android.permission.CAMERA\"\n"
              "info: scene loaded: PhotoPermission\n"
              "device: permission request \"android.permission.WRITE_EXTERNAL_STORAGE\"\n");
    Finished stored = runBookar({"settings", "--data", data.path.string(), "get", "CameraPermission"}, scratch);
    EXPECT_EQ(stored.out, "int 0\n");

    // The input does report a page as tracking, so "pages tracked: none" below comes from the
    // denial and not from a lack of images.
    const fs::path page = write("page.json", R"([{"frame": 5, "images": [{"name": "Mars", "state": "tracking"}]}])");
    Finished ar = run({"--scene", "ARScene", "--frames", "40", "--deny", "camera,storage", "--input", page.string()});
    ASSERT_EQ(ar.exitCode, 0) << ar.err;
    const std::string why = "info: AR: the camera permission is denied, so the camera shows nothing and no page is tracked\n";
    EXPECT_NE(ar.out.find(why), std::string::npos) << ar.out;
    // The first and the last place where the text is found are the same, so it occurs once.
    EXPECT_EQ(ar.out.find(why), ar.out.rfind(why)) << "said once";
    EXPECT_NE(ar.out.find("summary: scenes visited: ARScene\n"), std::string::npos) << ar.out;
    EXPECT_NE(ar.out.find("summary: pages tracked: none\n"), std::string::npos) << ar.out;
}

TEST_F(DeviceOptionsTest, TheSeedChoosesTheFlickerAndTheSameSeedRepeatsIt) {
    content.writeScene("fire", R"([{"name": "Fire", "components": [{"type": "Light"}, {"type": "flickeringLight"}]}])");
    // Each call is a separate run that writes the dump file anew, so equal results come from the
    // seed and not from state left in memory.
    auto intensity = [&](std::vector<std::string> seed) {
        const fs::path dump = scratch.path / "dump.json";
        std::vector<std::string> arguments = {"--content", content.path.string(), "--scene", "fire", "--frames", "7",
                                              "--dump", dump.string()};
        arguments.insert(arguments.end(), seed.begin(), seed.end());
        Finished result = run(arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // Entry 0 is the only object and its field set 0 belongs to the Light, listed before
        // flickeringLight. The intensity read is the one after seven frames.
        return nlohmann::json::parse(scratch.read("dump.json"))[0]["fields"][0]["intensity"].get<float>();
    };
    const float byDefault = intensity({});
    EXPECT_GE(byDefault, 0.5f);
    EXPECT_LE(byDefault, 0.6f);
    // Exact comparison is meant here: the same seed must give the very same float, not a close
    // one.
    EXPECT_EQ(intensity({}), byDefault);
    EXPECT_EQ(intensity({"--seed", "20130905"}), byDefault) << "the default seed";
    EXPECT_NE(intensity({"--seed", "1"}), byDefault);
}

// Tests the input timeline inside the test process, without starting the program. Its load writes
// the text to a file and reads it back through Timeline::load, so parse errors reach the test as
// exceptions.
class DeviceEventsTest : public ::testing::Test {
protected:
    Timeline load(const std::string& text) {
        folder.write("input.json", text);
        return Timeline::load(folder.path / "input.json");
    }
    TempFolder folder, data;
};

TEST_F(DeviceEventsTest, TiltOrientationAndLightStayUntilTheNextEventOfTheirKind) {
    Timeline timeline = load(R"([
        {"frame": 1, "tilt": [0.1, -0.2, -0.97]},
        {"frame": 2, "orientation": "landscapeRight"},
        {"frame": 2, "light": {"brightness": 0.8, "colorCorrection": [1, 0.5, 0.25]}},
        {"frame": 4, "light": {"colorTemperature": 5000}},
        {"frame": 4, "orientation": "faceDown"}])");
    std::unique_ptr<Engine> engine = makeEngine(data.path, {});
    const DeviceSensors& sensors = engine->system<DeviceSensors>();
    const ARLightEstimationData& light = engine->system<ARSource>().lightEstimate;
    // Frames 3 and 5 have no events, so they show values being held, and frame 0 shows the
    // defaults. Events are applied before the engine's frame, so a change is expected in the very
    // frame that names it.
    for (int64_t frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE(frame);
        timeline.apply(frame, *engine);
        engine->frame();
        const Vec3 tilt = frame >= 1 ? Vec3(0.1f, -0.2f, -0.97f) : Vec3(0, 0, -1);
        EXPECT_EQ(sensors.gravity, tilt);
        // One tilt event sets both gravity and acceleration.
        EXPECT_EQ(sensors.acceleration, tilt);
        EXPECT_EQ(sensors.orientation, frame >= 4   ? DeviceOrientation::FaceDown
                                       : frame >= 2 ? DeviceOrientation::LandscapeRight
                                                    : DeviceOrientation::Portrait);
        // The colour correction was given as three numbers; the fourth is filled in as 1.
        if (frame >= 2 && frame < 4) {
            EXPECT_EQ(light.averageBrightness, 0.8f);
            EXPECT_EQ(light.colorCorrection, (Color{1, 0.5f, 0.25f, 1}));
            EXPECT_FALSE(light.averageColorTemperature.has_value());
        }
        if (frame >= 4) {
            // A new estimate replaces the whole one: what it leaves out is missing.
            EXPECT_FALSE(light.averageBrightness.has_value());
            EXPECT_FALSE(light.colorCorrection.has_value());
            EXPECT_EQ(light.averageColorTemperature, 5000.0f);
        }
    }
}

// In the tilt case 1e39 is a valid JSON number but lies beyond the float range of about 3.4e38, so
// it is refused like a missing component.
TEST_F(DeviceEventsTest, MalformedDeviceEventsNameTheProblem) {
    struct Case {
        const char* event;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"frame": 1, "tilt": [0, 1]})", "\"tilt\" must be [x, y, z]"},
        {R"({"frame": 1, "tilt": [0, 1, 1e39]})", "\"tilt\" must be [x, y, z]"},
        {R"({"frame": 1, "orientation": "sideways"})", "\"orientation\" must be portrait"},
        {R"({"frame": 1, "orientation": 3})", "\"orientation\" must be portrait"},
        {R"({"frame": 1, "light": 0.8})", "\"light\" must be {"},
        {R"({"frame": 1, "light": {"lux": 3}})", "unknown key \"lux\""},
        {R"({"frame": 1, "light": {"brightness": "bright"}})", "\"brightness\" must be a number"},
        {R"({"frame": 1, "light": {"colorCorrection": [1, 1]}})", "\"colorCorrection\" must be [r, g, b] or [r, g, b, a]"},
        {R"({"frame": 1, "tilt": [0, 0, -1], "extra": true})", "unknown key \"extra\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        try {
            load(std::string("[") + c.event + "]");
            // Reached only if load did not throw, so an event that is wrongly accepted fails the
            // test.
            ADD_FAILURE() << "loaded";
        } catch (const TimelineError& e) {
            // Each list holds one event, hence index 0. The problem is matched as a part of the
            // message, so the text may go on after it.
            EXPECT_NE(std::string(e.what()).find(std::string("event 0: ") + c.problem), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace bookar::test_support
