#pragma once
// The play window: an SDL window that shows the rendered screen and hands
// on its events. It draws with no GPU context of its own (the frame is
// copied into the window's surface), so the renderer's off-screen context
// stays the only one.
#include <chrono>
#include <stdexcept>
#include <string>

struct SDL_Window;

namespace bookar {

class PlayEvents;
struct ScreenImage;

class PlayWindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PlayWindow {
public:
    // Throws PlayWindowError saying why there is no window (no display).
    PlayWindow(const std::string& title, int width, int height);
    ~PlayWindow();
    PlayWindow(const PlayWindow&) = delete;
    PlayWindow& operator=(const PlayWindow&) = delete;

    // Hands every waiting event to `events`.
    void pollEvents(PlayEvents& events);
    // Shows the frame (the part that fits when the window was just resized),
    // then waits for the display's next refresh.
    void show(const ScreenImage& frame);

private:
    SDL_Window* window_ = nullptr;
    std::chrono::steady_clock::duration refresh_;
    std::chrono::steady_clock::time_point nextRefresh_;
};

}  // namespace bookar
