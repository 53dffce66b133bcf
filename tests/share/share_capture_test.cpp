// The snapshot: the old file goes first, the picture is taken without the
// controls, and the viewer shows it once it can load it.
#include "platform/core/game_object.h"
#include "platform/frame/render_system.h"
#include "platform/services/dialogs.h"
#include "platform/services/image.h"
#include "platform/services/screen_capture.h"
#include "share_rig.h"

namespace bookar::test_support {
namespace {

// A pixel takes four bytes, so the loop steps by four and leaves alpha unread. All three channels
// must be above 200: pure green (0, 255, 0) adds 0, while pure white adds 1.
int whitePixels(const Image& image) {
    int count = 0;
    for (size_t i = 0; i < image.rgba.size(); i += 4)
        count += image.rgba[i] > 200 && image.rgba[i + 1] > 200 && image.rgba[i + 2] > 200;
    return count;
}

// Red below 50 is what keeps white out of the count. Blue is not looked at, so this tells the ball
// from the black background and the white label, not from every other colour.
int greenPixels(const Image& image) {
    int count = 0;
    for (size_t i = 0; i < image.rgba.size(); i += 4) count += image.rgba[i + 1] > 200 && image.rgba[i] < 50;
    return count;
}

TEST_F(ShareTest, ASnapshotReplacesTheOldFileWithTheViewWithoutItsControlsAndTheViewerShowsIt) {
    startShare();
    Image old;
    old.width = old.height = 1;
    old.rgba = {255, 0, 0, 255};
    // The old file is a single red pixel, so a picture that later reads back as 64 by 48 cannot be
    // this one.
    writePng(old, screenshot());
    // The controls are on the screen before the snapshot.
    const ScreenImage& before = engine->system<RenderSystem>().captureScreen();
    // The screen capture holds three bytes a pixel, without alpha, so whitePixels, which steps by
    // four, cannot count it.
    int whiteBefore = 0;
    for (size_t i = 0; i < before.rgb.size(); i += 3)
        whiteBefore += before.rgb[i] > 200 && before.rgb[i + 1] > 200 && before.rgb[i + 2] > 200;
    // Without white on the screen beforehand, finding none in the picture later would prove
    // nothing.
    ASSERT_GT(whiteBefore, 0);

    controller().OnSnapshot();
    // No frame has run since the handler was called, so the dialog, the hidden controls and the
    // missing old file are all its immediate work.
    EXPECT_TRUE(engine->dialogs().progressShown());
    EXPECT_FALSE(controls->activeSelf());
    EXPECT_FALSE(std::filesystem::exists(screenshot()));
    // The old file was just seen to be gone, so a file that exists now is the new picture.
    ASSERT_TRUE(runUntil([&] { return std::filesystem::exists(screenshot()); }, 10));
    const Image picture = readPng(screenshot());
    EXPECT_EQ(picture.width, 64);
    EXPECT_EQ(picture.height, 48);
    EXPECT_EQ(whitePixels(picture), 0);
    // The green ball shows that the picture holds the view; an all-black picture would also pass
    // the check for no white.
    EXPECT_GT(greenPixels(picture), 100);

    ASSERT_TRUE(runUntil([&] { return shownPicture() != nullptr; }, 200));
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_EQ(shownPicture()->width, 64);
    EXPECT_EQ(shownPicture()->height, 48);
    EXPECT_FALSE(engine->dialogs().progressShown());
    // The scene starts these tweens disabled, so an enabled one was turned on by the viewer.
    for (const char* button : {"Panel", "Disk", "Email", "Back"}) {
        EXPECT_TRUE(tween(button).enabled()) << button;
        EXPECT_TRUE(tween(button).headsForward()) << button;
    }
    EXPECT_EQ(engine->log.lines.back().text, "texture added");
}

TEST_F(ShareTest, TheViewerWaitsAtLeastASecondAndRetriesAMissingFileUntilItIsThere) {
    startShare();
    std::filesystem::remove(screenshot());
    GameObject& frame = *engine->find("Frame");
    // This test skips OnSnapshot, which would put the progress dialog up, so it is shown by hand.
    // Otherwise the later checks on it would say nothing about the viewer.
    engine->dialogs().showProgress("", "");
    ASSERT_TRUE(engine->sendMessage(frame, "OnScreenShot"));
    const double sent = engine->time.time;
    auto failures = [&] {
        int count = 0;
        for (const LogLine& line : engine->log.lines) count += line.text.ends_with(" texture not loaded");
        return count;
    };
    // Three tries end about 0.5, 1.0 and 1.5 seconds after the message, which is where the 1.5
    // below comes from.
    ASSERT_TRUE(runUntil([&] { return failures() >= 3; }, 200));
    EXPECT_EQ(shownPicture(), nullptr);
    EXPECT_TRUE(engine->dialogs().progressShown());
    EXPECT_FALSE(tween("Panel").enabled());
    // Each try is half a second after the one before.
    EXPECT_NEAR(engine->time.time - sent, 1.5, 0.1);

    Image picture;
    picture.width = 3;
    picture.height = 2;
    // Six pixels of four bytes each make 24 bytes, all 255: an opaque white picture whose width of
    // 3 is easy to recognise.
    picture.rgba.assign(3 * 2 * 4, 255);
    writePng(picture, screenshot());
    const double written = engine->time.time;
    ASSERT_TRUE(runUntil([&] { return shownPicture() != nullptr; }, 200));
    EXPECT_EQ(shownPicture()->width, 3);
    // The next try loads it half a second after the last failure, then
    // waits another half second before showing it.
    EXPECT_GE(engine->time.time - written, 0.5);
    EXPECT_FALSE(engine->dialogs().progressShown());
}

TEST_F(ShareTest, AMessageWithTheFileThereShowsThePictureNoSoonerThanOneSecondLater) {
    startShare();
    Image picture;
    picture.width = picture.height = 2;
    picture.rgba.assign(16, 255);
    writePng(picture, screenshot());
    const double sent = engine->time.time;
    ASSERT_TRUE(engine->sendMessage(*engine->find("Frame"), "OnScreenShot"));
    ASSERT_TRUE(runUntil([&] { return shownPicture() != nullptr; }, 200));
    // The small allowance covers rounding in the summed frame times; a whole frame too early would
    // still fail.
    EXPECT_GE(engine->time.time - sent, 1.0 - 1e-6);
    EXPECT_LT(engine->time.time - sent, 1.1);
    // All four buttons start sliding in in the same frame.
    for (const char* button : {"Panel", "Disk", "Email", "Back"}) EXPECT_TRUE(tween(button).enabled()) << button;
}

TEST_F(ShareTest, TheViewerShowsThePictureWhateverTheDataFoldersPathHolds) {
    const std::filesystem::path before = std::filesystem::current_path();
    // The folder names below are relative, so the working directory decides where they land; this
    // keeps them inside the test's own data folder.
    std::filesystem::current_path(data.path);
    // Several of these names hold characters with a meaning in a URL. "a%20b" must stay as it is,
    // for instance, and not turn into "a b".
    for (const char* folder : {"rel", "./rel/inner", "with space", "hash#1", "what?", "100%", "a%20b", "semi;colon",
                               "caf\xc3\xa9", "back\\slash"}) {
        SCOPED_TRACE(folder);
        std::filesystem::create_directories(folder);
        startShare(Platform::Android, folder);
        Image picture;
        picture.width = 3;
        picture.height = 2;
        picture.rgba.assign(3 * 2 * 4, 255);
        // screenshot() names a file directly in the fixture's data folder, but this engine's data
        // folder is the subfolder, so the path is built here.
        writePng(picture, std::filesystem::path(folder) / "Screenshot.png");
        engine->dialogs().showProgress("", "");
        ASSERT_TRUE(engine->sendMessage(*engine->find("Frame"), "OnScreenShot"));
        // A failed expectation does not end the test, so the remaining folders are still tried,
        // and the last log line tells what went wrong.
        EXPECT_TRUE(runUntil([&] { return shownPicture() != nullptr; }, 100)) << engine->log.lines.back().text;
        EXPECT_FALSE(engine->dialogs().progressShown());
        EXPECT_TRUE(tween("Back").enabled());
        engine.reset();
    }
    // The working directory belongs to the whole process, so later tests would see the change if
    // it stayed.
    std::filesystem::current_path(before);
}

TEST_F(ShareTest, WithoutControlsSetTheSnapshotStopsWithTheMissingReferenceAndTakesNoPicture) {
    startShare();
    controller().gui = nullptr;
    controller().OnSnapshot();
    frames(5);
    EXPECT_FALSE(std::filesystem::exists(screenshot()));
    // The dialog goes up before the missing reference stops the handler, and nothing takes it down
    // in the five frames after.
    EXPECT_TRUE(engine->dialogs().progressShown());
    ASSERT_FALSE(engine->log.errors().empty());
    EXPECT_NE(engine->log.errors().back().find("missing reference"), std::string::npos);
}

}  // namespace
}  // namespace bookar::test_support
