#pragma once
// What the play window's events mean to the app, frame by frame.
//
// The mouse is a finger: the left button's press, the moves while it is held
// and its release give a touch's phases (finger 0). While Ctrl is held with
// the button, a second finger (1) mirrors the first about the window's
// centre, so a drag pinches or spreads two fingers. The wheel pinches the
// same way: each notch up spreads the two fingers (zooms in), each notch
// down closes them; the pair goes down at the pointer and its mirror, moves
// in the next frame and lifts in the frame after the wheel went still, as
// cancelled touches, so that a pinch over a button never clicks it.
//
// Keys are the app's keys (the arrows and W/A/S/D drive the input axes;
// Escape is the Android back key); keys going down are also key presses of
// the GUI, and typed text goes to the GUI (or the on-screen keyboard). The
// number keys 1 to 7 stand for the reference library's pages, unless the GUI
// takes the text (a focused text field or an open on-screen keyboard).
//
// A frame holds at most one phase change per finger, so a click that begins
// and ends between two frames still shows as began, then ended: an event
// past such a change waits for the next frame, and every event after it, so
// the order holds.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/math.h"
#include "platform/services/input.h"

union SDL_Event;

namespace bookar {

struct PlayFrame {
    std::vector<Touch> touches;
    std::vector<std::pair<Key, bool>> keys;  // held (true) or released, in order
    std::vector<Key> pressed;                // key presses for the GUI, key repeats included
    std::string text;                        // typed, UTF-8
    std::vector<int> pages;                  // pages shown or hidden, 0 for key 1
    std::optional<std::pair<int, int>> resized;  // the window's new size in pixels
    bool closed = false;                     // the window was closed

    void clear();
};

class PlayEvents {
public:
    // Pixels the wheel moves each finger per notch, away from or towards the
    // centre, and the least distance of the wheel's fingers from the centre.
    static constexpr float wheelStep = 10;
    static constexpr float wheelRadius = 50;

    PlayEvents(int width, int height);
    ~PlayEvents();

    void handle(const SDL_Event& event);
    // The input of the frame that starts now; the events that wait go into
    // the next one. The frame stays valid until the next call.
    const PlayFrame& takeFrame();

private:
    struct Finger {
        bool down = false;
        bool changed = false;  // went down or up in this frame
        bool moved = false;
        bool cancelled = false;  // lifted as cancelled: the wheel's fingers
        Vec2 position{0, 0}, delta{0, 0};
    };

    // Touch positions count from the bottom left, SDL's from the top left.
    Vec2 screenPoint(int x, int y) const;
    Vec2 mirrored(Vec2 point) const;
    // Brings the fingers to the button, Ctrl and pointer state given; false,
    // changing nothing, when that needs a second phase change this frame.
    bool settle(bool button, bool mirror, Vec2 pointer);
    bool wheel(float notches);
    // False when the event has to wait for the next frame.
    bool apply(const SDL_Event& event);

    int width_, height_;
    Finger fingers_[2];
    bool button_ = false;
    int ctrlKeys_ = 0;  // bit 0 the left Ctrl key, bit 1 the right one
    Vec2 pointer_{0, 0};
    bool wheelActive_ = false;
    float wheelSpread_ = 0;  // pixels each wheel finger still moves outwards
    PlayFrame frame_, taken_;
    std::vector<SDL_Event> waiting_, replay_;
};

}  // namespace bookar
