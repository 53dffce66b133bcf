/*
 * Drives the share screen mostly through routines: the button handlers start one each, except
 * reset, which loads its scene at once. A snapshot hides the controls, captures the frame, writes
 * it as a PNG into the data folder and then messages the tagged frame object, which loads the file
 * by itself. Mail and gallery read that same file, so they rely on a snapshot having been written
 * before.
 */
#include "share/shareController.h"

#include <filesystem>
#include <fstream>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/frame/render_system.h"
#include "platform/services/dialogs.h"
#include "platform/services/gallery.h"
#include "platform/services/image.h"
#include "platform/services/input.h"
#include "platform/services/local_time.h"
#include "platform/services/mail.h"
#include "platform/services/screen_capture.h"
#include "share/gallery_title.h"

namespace bookar {

namespace {
constexpr const char* homeScene = "menu";
constexpr const char* frameTag = "screenShotFrame";
// The leading slash joins the name to the data folder's path. snapShotLoader spells the same file
// name itself, so a change has to be made in both places.
constexpr const char* screenshotFile = "/Screenshot.png";
constexpr const char* titlePrefix = "Ostrevan";
// The album of the desktop gallery the screenshots go into.
constexpr const char* screenshotAlbum = "Ostrevan";
}  // namespace

void shareController::describe(TypeBuilder<shareController>& type) {
    type.name("shareController")
        .field("gui", &shareController::gui)
        .field("currentScene", &shareController::currentScene)
        .field("myImage", &shareController::myImage)
        .handler("OnSnapshot", &shareController::OnSnapshot)
        .handler("OnEmail", &shareController::OnEmail)
        .handler("OnDisk", &shareController::OnDisk)
        .handler("OnHomeClicked", &shareController::OnHomeClicked)
        .handler("OnReset", &shareController::OnReset)
        .routine("shareviewLoader", &shareController::shareviewLoader)
        .routine("OpenEmail", &shareController::OpenEmail)
        .routine("SaveDisk", &shareController::SaveDisk)
        .routine("OnHome", &shareController::OnHome);
}

std::string shareController::screenshotPath() const { return engine().dataFolder() + screenshotFile; }

void shareController::onStart() {
    // The lookup by tag replaces any value the registered myImage field held before.
    myImage = engine().findWithTag(frameTag);
    // A scene change may have left it up.
    engine().dialogs().hideProgress();
}

void shareController::onFrame() {
    if (!engine().app.isAndroid() || !engine().input.getKey(Key::Escape)) return;
    engine().dialogs().showProgress("", "");
    engine().scenes.load(homeScene);
}

void shareController::OnSnapshot() { startRoutine(shareviewLoader()); }
void shareController::OnEmail() { startRoutine(OpenEmail()); }
void shareController::OnDisk() { startRoutine(SaveDisk()); }
void shareController::OnHomeClicked() { startRoutine(OnHome()); }
void shareController::OnReset() { engine().scenes.load(currentScene); }

Routine shareController::shareviewLoader() {
    engine().dialogs().showProgress("", "");
    // Without controls set there is nothing to hide: the missing reference
    // ends the routine with its error line.
    GameObject& controls = *gui;
    controls.setActive(false);
    const std::string path = screenshotPath();
    std::error_code removeError;
    // With an error code the call does not throw, and a file that does not exist is no error, so a
    // first snapshot logs nothing. Once the old file is gone, a failed capture cannot leave the
    // previous picture to be mailed or saved.
    std::filesystem::remove(path, removeError);
    if (removeError) engine().log.error("share: cannot delete the old screenshot " + path + " (" + removeError.message() + ")");
    // Lets a frame be drawn without the controls just switched off; capturing right away would
    // still show them.
    co_await endOfFrame();

    ScreenImage shot = engine().system<RenderSystem>().captureScreen();
    co_await endOfFrame();

    std::string problem;
    try {
        const std::vector<uint8_t> png = encodeRgbPng(shot, path);
        // The raw pixels are dropped once encoded, so they are not held in memory while the file
        // is written.
        shot = {};
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // Closing writes out what is still buffered, so the test after it covers a failed open, a
        // failed write and a disk that turns out to be full only now.
        out.close();
        if (!out) problem = "cannot write the screenshot " + path;
    } catch (const ImageError& e) {
        problem = e.what();
    }
    if (!problem.empty()) {
        // Nothing to show: the controls come back and the spinner goes.
        engine().log.error("share: " + problem);
        if (gui) gui->setActive(true);
        engine().dialogs().hideProgress();
        co_return;
    }
    co_await endOfFrame();

    gui->setActive(true);
    co_await endOfFrame();

    // The spinner stays up on this path: the receiver hides it once the picture is on its
    // material.
    engine().sendMessage(*myImage, "OnScreenShot");
}

Routine shareController::OpenEmail() {
    engine().mail().compose("", "", "", true, screenshotPath());
    co_await waitSeconds(2);
}

Routine shareController::SaveDisk() {
    co_await waitSeconds(1);
    engine().dialogs().showProgress("", "");
    co_await waitSeconds(1);
    const std::string path = screenshotPath();
    // The time is read after both waits, so the title carries the moment of saving, about two
    // seconds after the press, not that of the snapshot. A title such as
    // Ostrevan_07-03-21_14.05.9.png then reaches the gallery as Ostrevan_07-03-21_14.05.9.
    filename_ = galleryTitle(titlePrefix, engine().system<LocalTime>().now());
    co_await endOfFrame();

    // The gallery names its pictures NAME.png, so the title's extension is
    // the file's. The path goes to the gallery as it is: a missing or broken
    // screenshot is the gallery's failure to report.
    engine().gallery().saveFile(screenshotAlbum, filename_.substr(0, filename_.size() - std::string_view(".png").size()),
                                path);
    engine().dialogs().hideProgress();
}

Routine shareController::OnHome() {
    co_await waitSeconds(0.2f);
    engine().scenes.load(homeScene);
}

}  // namespace bookar
