#include "host/play_window.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#include <SDL.h>

#include "host/play_events.h"
#include "platform/services/screen_capture.h"

// SDL's desktop integration (screen saver, input methods) keeps a D-Bus
// connection that libdbus never frees; the leak checker of a sanitizer build
// is told to overlook that one library's allocations.
#if defined(__SANITIZE_ADDRESS__)
#define BOOKAR_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BOOKAR_LEAK_CHECKED 1
#endif
#endif
#ifdef BOOKAR_LEAK_CHECKED
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
// Quietly: the program's standard error stays the program's own.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace bookar {

namespace {

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// The video drivers to try: the one the user names, else those of the
// display servers the environment names. Left to itself SDL would fall back
// to an off-screen driver that shows nothing.
std::string videoDrivers() {
    if (isSet("SDL_VIDEODRIVER")) return std::getenv("SDL_VIDEODRIVER");
    std::string drivers = isSet("WAYLAND_DISPLAY") ? "wayland" : "";
    if (isSet("DISPLAY")) drivers += drivers.empty() ? "x11" : ",x11";
    return drivers;
}

}  // namespace

PlayWindow::PlayWindow(const std::string& title, int width, int height) {
    const std::string drivers = videoDrivers();
    if (drivers.empty())
        throw PlayWindowError("cannot open a window: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    // The host quits on signals itself; the window surface must not be made
    // on a GPU context of SDL's own.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        throw PlayWindowError(std::string("cannot open a window: there is no display (") + SDL_GetError() + ")");
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) {
        const std::string problem = SDL_GetError();
        SDL_Quit();
        throw PlayWindowError("cannot open a window: " + problem);
    }
    SDL_DisplayMode mode;
    const int hertz = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    refresh_ = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / hertz));
    nextRefresh_ = std::chrono::steady_clock::now();
}

PlayWindow::~PlayWindow() {
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

void PlayWindow::pollEvents(PlayEvents& events) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) events.handle(event);
}

void PlayWindow::show(const ScreenImage& frame) {
    if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
        const int width = std::min(frame.width, surface->w), height = std::min(frame.height, surface->h);
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        if (width > 0 && height > 0)
            SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGB24, frame.rgb.data(), frame.width * 3,
                              surface->format->format, surface->pixels, surface->pitch);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        SDL_UpdateWindowSurface(window_);
    }
    // A slow frame does not make the next ones hurry to catch up.
    nextRefresh_ = std::max(nextRefresh_ + refresh_, std::chrono::steady_clock::now());
    std::this_thread::sleep_until(nextRefresh_);
}

}  // namespace bookar
