// `bookar run --frames-out DIR --every N`, `--screenshot N:FILE` and
// `--date`: the rendered screen written as PNG files, and the options'
// usage errors.
#include "platform/services/image.h"
#include "support/run_bookar.h"
#include "support/temp_folder.h"

namespace bookar::test_support {
namespace {

namespace fs = std::filesystem;

// Starts the built program on a scene that holds nothing but a camera with a red backdrop, then
// judges the run by its PNG files, exit code and error text. run() writes the scene, puts the
// fixed options in front of a test's own and passes the lot to runBookar, so a test names only the
// options it is about. Pictures go to a folder of their own, apart from the data, the content and
// the folder runBookar is given.
class FrameOutputTest : public ::testing::Test {
protected:
    Finished run(std::vector<std::string> arguments) {
        content.writeScene("lit", R"([{"name": "Camera", "components": [{"type": "Camera", "fields": {
            "clearFlags": "SolidColor", "backgroundColor": [1, 0, 0]}}]}])");
        arguments.insert(arguments.begin(), {"run", "--data", data.path.string(), "--frame-time", "0.02", "--content",
                                             content.path.string(), "--scene", "lit", "--screen", "40x30"});
        return runBookar(arguments, scratch);
    }
    TempFolder data, scratch, content, out;
};

TEST_F(FrameOutputTest, EveryNthFrameAndEachScreenshotIsWrittenAtTheScreensSize) {
    const fs::path shot = out.path / "shot.png";
    // Five frames are numbered 0 to 4, so a step of 2 writes 0, 2 and 4. Frame 3 is not among
    // them, which shows that a screenshot does not depend on --every.
    const Finished result = run({"--frames", "5", "--frames-out", (out.path / "frames").string(), "--every", "2",
                                 "--screenshot", "3:" + shot.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    for (const char* name : {"frame-000000.png", "frame-000002.png", "frame-000004.png"})
        EXPECT_TRUE(fs::exists(out.path / "frames" / name)) << name;
    EXPECT_FALSE(fs::exists(out.path / "frames/frame-000001.png"));
    const Image picture = readPng(shot);
    EXPECT_EQ(picture.width, 40);
    EXPECT_EQ(picture.height, 30);
    // The backdrop [1, 0, 0] must come out as red 255 and green 0, so the file holds the rendered
    // scene and not a blank picture of the right size.
    EXPECT_EQ(picture.rgba[0], 255);
    EXPECT_EQ(picture.rgba[1], 0);
}

TEST_F(FrameOutputTest, AFrameFileThatIsASymbolicLinkFailsTheRunAndItsTargetIsLeftAlone) {
    const fs::path frames = out.path / "frames";
    fs::create_directories(frames);
    out.write("target.txt", "kept");
    struct Case {
        const char* name;
        fs::path linkTo;  // empty: no link
        int exitCode;
    };
    const Case cases[] = {
        {"no link", {}, 0},
        {"a link to a file", out.path / "target.txt", 1},
        {"a link to nowhere", out.path / "absent.png", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, and create_symlink fails on a name already taken. Removing a
        // link takes away the link itself, not the file it points to.
        fs::remove(frames / "frame-000000.png");
        if (!c.linkTo.empty()) fs::create_symlink(c.linkTo, frames / "frame-000000.png");
        const Finished result = run({"--frames", "1", "--frames-out", frames.string()});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        if (c.linkTo.empty()) {
            EXPECT_EQ(readPng(frames / "frame-000000.png").width, 40);
        } else {
            EXPECT_EQ(result.err, "bookar: cannot write " + (frames / "frame-000000.png").string() +
                                      ": it is a symbolic link\n");
            EXPECT_TRUE(fs::is_symlink(frames / "frame-000000.png"));
            // Writing through a link to nowhere would create its target.
            EXPECT_EQ(fs::exists(out.path / "absent.png"), false);
            EXPECT_EQ(out.read("target.txt"), "kept");
        }
    }
}

TEST_F(FrameOutputTest, MalformedOptionsAreBadUsageAndAnUnwritableScreenshotFolderFailsAtTheStart) {
    // Each list is an option and its value. February has no 30th day; the last date is a real one
    // with a space in place of the T.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--screenshot", "three:shot.png"}, {"--screenshot", "3:"}, {"--every", "0"},
          {"--date", "2021-02-30T10:00:00"}, {"--date", "2021-03-07 14:05:09"}}) {
        const Finished result = run(bad);
        EXPECT_EQ(result.exitCode, 2) << bad[0] << " " << bad[1];
    }
    // The option is well formed here, so the absent folder gives exit code 1, not the 2 of bad
    // usage.
    const Finished missing = run({"--frames", "1", "--screenshot", "0:" + (out.path / "no/such/shot.png").string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("does not exist"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace bookar::test_support
