// `bookar play` as a reader meets it: a window on a virtual X display that
// shows the rendered screen, takes a mouse drag as a finger and a number key
// as a page shown, and quits when closed; and one line with exit 1 where
// there is no display.
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/spawn_program.h"
#include "support/temp_folder.h"
#include "support/wait_until.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

namespace bookar::test_support {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs the built program as a child process on a virtual X server of the test's own, works it with
// mouse and keys, and judges it by its pixels, output and exit code. VirtualDisplay owns the
// server and its name, Environment passes that name to the child, and the Xlib helpers find the
// window and read a pixel. One test drives the window through Xlib and XTest, another through
// xdotool, and the last gives the child no usable display. The child runs at its own pace, so the
// tests poll with waitUntil for what can be observed and pause briefly where there is nothing to
// observe.
void pause(std::chrono::milliseconds length) { std::this_thread::sleep_for(length); }

// This process's environment without what names a display, with `extra` added.
class Environment {
public:
    // The inherited display variables are dropped even when extra is empty, so the child sees the
    // test's display or none, whatever desktop the tests are started from.
    explicit Environment(std::vector<std::string> extra) : entries_(std::move(extra)) {
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            if (text.starts_with("DISPLAY=") || text.starts_with("WAYLAND_DISPLAY=") ||
                text.starts_with("SDL_VIDEODRIVER="))
                continue;
            entries_.push_back(text);
        }
        // Pointers are taken only once entries_ is complete, because adding a string can move the
        // others and leave earlier pointers dangling.
        for (std::string& entry : entries_) pointers_.push_back(entry.data());
        // An environment array has no length; a null pointer marks its end.
        pointers_.push_back(nullptr);
    }
    // The array points into this object's own strings, so keep the object alive, and do not copy
    // it, while the array is in use.
    char** get() { return pointers_.data(); }

private:
    std::vector<std::string> entries_;
    std::vector<char*> pointers_;
};

// A virtual X server on a display number of its own choosing, ended with the test.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::string& size = "320x240x24") {
        // With -displayfd 1 the server picks a free display and writes its number to standard
        // output, here the file "number". Tests that run side by side therefore cannot clash over
        // a fixed number.
        pid_ = spawnProgram("/usr/bin/Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", size},
                            (scratch_.path / "number").string(), (scratch_.path / "log").string());
        waitUntil(
            [&] {
                pause(10ms);
                // The newline shows that the number is complete; without it the file could hold
                // just the first digits.
                return scratch_.read("number").find('\n') != std::string::npos;
            },
            "Xvfb to name its display");
        // A file holding "99" and a newline gives the name ":99".
        name = ":" + scratch_.read("number").substr(0, scratch_.read("number").find('\n'));
    }
    ~VirtualDisplay() {
        // SIGTERM lets the server shut down by itself, and waitpid collects it so that no zombie
        // is left. Both happen before the members are destroyed, so the server's folder outlasts
        // it.
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    std::string name;

private:
    TempFolder scratch_;
    pid_t pid_ = 0;
};

// The top-level window named `title` once it shows, or 0.
Window viewableWindow(Display* display, const char* title) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
    // Only direct children of the root are looked at. That is enough here, as no window manager
    // runs on this display to wrap the window in a frame.
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes;
        // A window exists before it is mapped, and XGetImage raises an X error on one that is not
        // viewable, so the title alone is not enough.
        if (XFetchName(display, children[i], &name) && name && std::string(name) == title &&
            XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
            found = children[i];
        // Xlib allocates the name, so it is freed for each child, whether it matched or not.
        if (name) XFree(name);
    }
    if (children) XFree(children);
    return found;
}

unsigned long pixelAt(Display* display, Window window, int x, int y) {
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    // A failed read looks like pixel value 0. The caller is waiting for red, so it simply tries
    // again.
    if (!image) return 0;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel;
}

TEST(PlayWindowTest, TheWindowShowsTheFrameTakesADragAndAPageKeyAndClosingQuitsTheApp) {
    ASSERT_TRUE(fs::exists("/usr/bin/Xvfb")) << "the xvfb package is missing";
    VirtualDisplay screen;
    TempFolder data, content, scratch;
    // A red screen; a drag that lands on the backdrop's collider turns the model.
    content.writeScene("drag", R"([
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {
            "clearFlags": "SolidColor", "backgroundColor": [1, 0, 0]}}]},
        {"name": "Model", "transform": {"position": [0, 0, 20]}, "components": [
            {"type": "BoxCollider", "fields": {"size": [50, 50, 1]}}, {"type": "DraggableObjectSpinner"}]}])");
    const fs::path dump = scratch.path / "dump.json";
    Environment environment({"DISPLAY=" + screen.name});
    // No frame count is passed; the close message further down is what ends this run.
    const pid_t bookar = spawnProgram(BOOKAR_BINARY,
                                      {"play", "--data", data.path.string(), "--content", content.path.string(),
                                       "--scene", "drag", "--screen", "160x120", "--dump", dump.string()},
                                      (scratch.path / "out").string(), (scratch.path / "err").string(),
                                      environment.get());

    Display* display = XOpenDisplay(screen.name.c_str());
    ASSERT_NE(display, nullptr);
    Window window = 0;
    waitUntil(
        [&] {
            pause(20ms);
            window = viewableWindow(display, "bookar");
            return window != 0;
        },
        "the play window");
    // The window can be viewable before a frame is drawn in it, so no input is sent until its
    // middle, 80,60 of 160x120, is red.
    waitUntil(
        [&] {
            pause(20ms);
            XColor colour;
            colour.pixel = pixelAt(display, window, 80, 60);
            // A pixel value depends on the display's format. XQueryColor turns it into 16-bit
            // channels, which is why full red is 0xffff and not 0xff.
            XQueryColor(display, DefaultColormap(display, DefaultScreen(display)), &colour);
            return colour.red == 0xffff && colour.green == 0 && colour.blue == 0;
        },
        "the red frame in the window", std::chrono::seconds(30));

    XWarpPointer(display, None, window, 0, 0, 0, 0, 80, 60);
    XSync(display, False);
    // XSync waits only for the X server to handle the request. The pause gives the program time to
    // read the event and run a frame with it.
    pause(100ms);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XSync(display, False);
    // Ten steps from 84 to 120, spaced out so that the drag is spread over several frames and does
    // not arrive as one jump.
    for (int x = 84; x <= 120; x += 4) {
        pause(30ms);
        XWarpPointer(display, None, window, 0, 0, 0, 0, x, 60);
        XSync(display, False);
    }
    pause(100ms);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    // Key 2 shows the library's second page in front of the camera.
    const KeyCode two = XKeysymToKeycode(display, XK_2);
    XTestFakeKeyEvent(display, two, True, CurrentTime);
    XTestFakeKeyEvent(display, two, False, CurrentTime);
    XSync(display, False);
    pause(200ms);

    // With no window manager to do it, the test itself sends the message that a title bar's close
    // button leads to. Format 32 makes the data an array of longs: the WM_DELETE_WINDOW atom, then
    // the time.
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &close);
    XSync(display, False);
    XCloseDisplay(display);

    const Finished result = waitForProgram(bookar, scratch, "out", "err");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("info: app quit in frame"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("summary: pages tracked: Earth\n"), std::string::npos) << result.out;
    const nlohmann::json objects = nlohmann::json::parse(scratch.read("dump.json"));
    // [0, 0, 0, 1] is the rotation of an object that has not turned. The flag also stays false
    // when the dump has no Model, so a missing object fails the test too.
    bool turned = false;
    for (const nlohmann::json& object : objects)
        if (object["path"] == "Model") turned = object["rotation"] != nlohmann::json::array({0.0, 0.0, 0.0, 1.0});
    EXPECT_TRUE(turned) << objects.dump();
}

// Runs xdotool on the display, as a person's mouse and keys would act.
void xdotool(const std::string& display, const std::vector<std::string>& arguments) {
    TempFolder scratch;
    Environment environment({"DISPLAY=" + display});
    const Finished done = waitForProgram(spawnProgram("/usr/bin/xdotool", arguments, (scratch.path / "out").string(),
                                                      (scratch.path / "err").string(), environment.get()),
                                         scratch, "out", "err");
    // ASSERT leaves only this function; the calling test is marked as failed but carries on.
    ASSERT_EQ(done.exitCode, 0) << done.err;
}

TEST(PlayWindowTest, APersonWalksFromBootToAPageAndHomeWithTheMouse) {
    ASSERT_TRUE(fs::exists("/usr/bin/xdotool")) << "the xdotool package is missing";
    VirtualDisplay screen("1280x720x24");
    TempFolder data, scratch;
    Environment environment({"DISPLAY=" + screen.name});
    // No scene or content folder is named, so the walk starts at boot and goes through the
    // program's own scenes.
    const pid_t bookar = spawnProgram(BOOKAR_BINARY, {"play", "--data", data.path.string(), "--frame-time", "0.02"},
                                      (scratch.path / "out").string(), (scratch.path / "err").string(),
                                      environment.get());
    // Counts the scene's load lines in all the output so far, so times is a total since the start.
    // The return to the menu must wait for 2, as the first menu line would satisfy a wait for 1 at
    // once. The newline in the search text keeps out longer names that begin the same way.
    auto loaded = [&](const std::string& scene, size_t times = 1) {
        waitUntil(
            [&] {
                pause(50ms);
                const std::string out = scratch.read("out");
                size_t seen = 0;
                for (size_t at = out.find("info: scene loaded: " + scene + "\n"); at != std::string::npos;
                     at = out.find("info: scene loaded: " + scene + "\n", at + 1))
                    ++seen;
                return seen >= times;
            },
            "the scene " + scene + " (" + std::to_string(times) + ")", std::chrono::seconds(120));
    };
    // Clicks at a point of the window, counted from its top left.
    auto click = [&](int x, int y) {
        // --sync waits until a window matches, the anchors demand the exact title, and %1 stands
        // for the first window found.
        xdotool(screen.name, {"search", "--sync", "--name", "^bookar$", "mousemove", "--window", "%1",
                              std::to_string(x), std::to_string(y), "click", "1"});
    };
    loaded("menu");
    pause(500ms);
    click(640, 240);  // Play, 120 pixels above the middle
    loaded("ARScene");
    pause(500ms);
    click(640, 120);  // above the AR warning's card, which dismisses it
    pause(200ms);
    xdotool(screen.name, {"key", "1"});  // the first page of the library: SolarSystem
    loaded("SolarSystem");
    pause(500ms);
    click(80, 50);  // Home, in the top left corner
    loaded("menu", 2);
    // The program must treat SIGTERM as an orderly end: exit code 0, with the summary still
    // printed.
    kill(bookar, SIGTERM);
    const Finished result = waitForProgram(bookar, scratch, "out", "err");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // A scene entered twice is listed twice, so menu appears again at the end.
    EXPECT_NE(result.out.find("summary: scenes visited: boot, CountryLoader, DataUpload, CameraPermission, "
                              "PhotoPermission, menu, ARScene, SolarSystem, menu\n"),
              std::string::npos)
        << result.out;
}

TEST(PlayWindowTest, WithoutADisplayItSaysSoInOneLineAndExitsWithOne) {
    // No display named at all (SDL's off-screen fallback does not count), and
    // one named that is not there.
    for (const std::vector<std::string>& names : {std::vector<std::string>{}, {"DISPLAY=:0.9999"}}) {
        TempFolder data, scratch;
        Environment environment(names);
        const Finished result = waitForProgram(
            spawnProgram(BOOKAR_BINARY, {"play", "--data", data.path.string(), "--frames", "1"},
                         (scratch.path / "out").string(), (scratch.path / "err").string(), environment.get()),
            scratch, "out", "err");
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.starts_with("bookar: cannot open a window: there is no display")) << result.err;
        // Counting newlines catches extra lines that a library might print next to the program's
        // own.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_EQ(result.out, "");
    }
}

}  // namespace
}  // namespace bookar::test_support
