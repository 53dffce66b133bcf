// `bookar run --camera`: the AR scene opens the scene of the page a clip
// shows; a source that cannot be opened is an error line and the run goes on
// without pages; options that cannot go together are bad usage.
#include <gtest/gtest.h>

#include "book_clips.h"
#include "support/run_bookar.h"

namespace bookar::test_support {
namespace {

// Gathers the matches in the order they were printed, repeats included, so comparing the result
// with a full expected list also catches an extra, missing or reordered line. The lines come back
// without their newline.
std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(prefix)) found.push_back(line);
    return found;
}

// A run through the whole program on a written clip: Mars comes in at camera frame 4, and the
// loader has to open its scene from what the tracker reports.
TEST(CameraRun, TheARScenesLoaderOpensTheSceneOfThePageTheCameraSees) {
    TempFolder scratch, clipFolder;
    const camclip::ClipRenderer clip(camclip::ClipSpec::parse(R"({"frames": 30, "seed": 6,
        "noise": [{"frame": 0, "value": 2}], "light": [{"frame": 0, "value": 0.8}],
        "pages": [{"name": "Mars", "path": [{"frame": 4, "position": [-0.02, 0, 0.42], "turn": [25, 10, 0]},
                                            {"frame": 29, "position": [0.02, 0.01, 0.4], "turn": [20, -10, 5]}]}]})"),
                                     camclip::pictures());
    camclip::writeClip(clip, clipFolder.path);
    // Has to follow writeClip, which would otherwise put its own picture back over this one. Frame
    // 2 lies before Mars's path begins at frame 4, so losing it costs no sighting of the page.
    clipFolder.write("frame_00002.png", "not a picture");
    // The 40 engine frames outlast the 30 camera frames, so the end of the source is reached
    // within the run and its error line gets printed.
    const Finished run = runBookar({"run", "--data", (scratch.path / "data").string(), "--scene", "ARScene", "--frames", "40",
                                    "--frame-time", "0.02", "--camera", clipFolder.path.string(), "--camera-fov", "60"},
                                   scratch);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("info: scene loaded: Mars\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("summary: pages tracked: Mars\n"), std::string::npos) << run.out;
    // Exactly these two lines, in this order. The unreadable frame still counts towards the total:
    // 29 readable pictures and one skipped make "ended after 30 frames".
    EXPECT_EQ(linesStartingWith(run.out, "error: camera:"),
              (std::vector<std::string>{
                  "error: camera: frame 2 (" + (clipFolder.path / "frame_00002.png").string() + ") cannot be read; skipped",
                  "error: camera: the camera source " + clipFolder.path.string() +
                      " ended after 30 frames; no pages are seen from now on"}));
}

TEST(CameraRun, ASourceThatCannotBeOpenedIsAnErrorLineAndTheAppGoesOn) {
    TempFolder scratch;
    // Nothing creates this name in the scratch folder, so opening fails because the path does not
    // exist, before the kind of file could matter.
    const std::string missing = (scratch.path / "no-such-clip.mp4").string();
    const Finished run = runBookar({"run", "--data", (scratch.path / "data").string(), "--scene", "ARScene", "--frames", "5",
                                    "--frame-time", "0.02", "--camera", missing},
                                   scratch);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(linesStartingWith(run.out, "error: camera:"),
              (std::vector<std::string>{"error: camera: the camera source " + missing +
                                        " cannot be opened: it does not exist; no pages are seen"}));
    // The comma closes the number: "frames 5," cannot match a run of 50 frames. All five frames
    // ran although the camera never opened.
    EXPECT_NE(run.out.find("summary: frames 5,"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("summary: pages tracked: none\n"), std::string::npos) << run.out;
}

TEST(CameraRun, CameraOptionsThatCannotGoTogetherAreBadUsage) {
    TempFolder scratch;
    scratch.write("pages.json", R"([{"frame": 1, "images": [{"name": "Earth", "state": "tracking"}]}])");
    scratch.write("keys.json", R"([{"frame": 1, "key": "space", "down": true}])");
    // Gives the image size but no camera_matrix. The options themselves are acceptable in the last
    // case, so it is the reading of this file that fails, with exit code 1 instead of the 2 for
    // bad usage.
    scratch.write("camera.yaml", "%YAML:1.0\nimage_width: 640\nimage_height: 480\n");
    // The scratch folder stands in as the camera source. It holds no numbered images, which does
    // not matter to the cases below, as each is turned down for its options or its calibration.
    const std::string data = (scratch.path / "data").string(), clip = scratch.path.string();
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        std::string says;
    } cases[] = {
        {{"--camera", clip, "--input", (scratch.path / "pages.json").string()}, 2, "cannot be used together"},
        {{"--camera-fov", "50"}, 2, "--camera-fov requires --camera"},
        {{"--camera", clip, "--camera-fov", "0"}, 2, "--camera-fov"},
        {{"--camera", clip, "--camera-fov", "60", "--camera-calibration", (scratch.path / "camera.yaml").string()}, 2, "excludes"},
        {{"--camera", clip, "--camera-calibration", (scratch.path / "camera.yaml").string()}, 1, "camera_matrix"},
    };
    for (const auto& c : cases) {
        // The shared arguments are valid by themselves, so a failure comes from what the case
        // adds.
        std::vector<std::string> arguments{"run", "--data", data, "--frames", "1", "--frame-time", "0.02"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const Finished run = runBookar(arguments, scratch);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.front() << ": " << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // One newline means one line of explanation, with no usage text after it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    // Input that reports no pages goes with a camera.
    const Finished keys = runBookar({"run", "--data", data, "--frames", "1", "--frame-time", "0.02", "--camera", clip,
                                     "--input", (scratch.path / "keys.json").string()},
                                    scratch);
    // Succeeds even though the folder holds no camera frames: a source that cannot be opened does
    // not change the exit code, as in the test above.
    EXPECT_EQ(keys.exitCode, 0) << keys.err;
}

}  // namespace
}  // namespace bookar::test_support
