/*
 * Turns the stream of SDL events into one batch of app input per frame. handle() passes an event
 * to apply(), which either works it into the gathering frame and the two fingers or refuses it; a
 * refused event and those after it queue in waiting_. takeFrame() advances the wheel's pinch,
 * publishes the gathered frame with its touches, then feeds the queue back through handle(). Mouse
 * and wheel share the two fingers, so button_ and wheelActive_ keep one off them while the other
 * holds them.
 */
#include "host/play_events.h"

#include <algorithm>

#include <SDL.h>
#include <glm/geometric.hpp>

namespace bookar {

namespace {

std::optional<Key> appKey(SDL_Keycode code) {
    // Needs the letters of Key to run consecutively from A, as SDL's do: SDLK_d is SDLK_a + 3 and
    // gives Key::A + 3.
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    switch (code) {
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_UP: return Key::UpArrow;
        case SDLK_DOWN: return Key::DownArrow;
        case SDLK_LEFT: return Key::LeftArrow;
        case SDLK_RIGHT: return Key::RightArrow;
        default: return std::nullopt;
    }
}

// The page a number key stands for, 0 for key 1; none for other keys.
std::optional<int> pageKey(SDL_Keycode code) {
    if (code >= SDLK_1 && code <= SDLK_7) return code - SDLK_1;
    if (code >= SDLK_KP_1 && code <= SDLK_KP_7) return code - SDLK_KP_1;
    return std::nullopt;
}

// One bit per Ctrl key, so letting go of one while the other is held keeps the mirrored finger
// down.
int ctrlBit(SDL_Keycode code) { return code == SDLK_LCTRL ? 1 : code == SDLK_RCTRL ? 2 : 0; }

}  // namespace

void PlayFrame::clear() {
    touches.clear();
    keys.clear();
    pressed.clear();
    text.clear();
    pages.clear();
    resized.reset();
    closed = false;
}

PlayEvents::PlayEvents(int width, int height) : width_(width), height_(height) {}
PlayEvents::~PlayEvents() = default;

Vec2 PlayEvents::screenPoint(int x, int y) const {
    return {static_cast<float>(x), static_cast<float>(height_ - y)};
}

Vec2 PlayEvents::mirrored(Vec2 point) const {
    return {static_cast<float>(width_) - point.x, static_cast<float>(height_) - point.y};
}

bool PlayEvents::settle(bool button, bool mirror, Vec2 pointer) {
    // The first loop only tests both fingers and the second changes them, so a refusal never
    // leaves one finger updated without the other. For a click within one frame, the press sets
    // changed, and the release is refused until takeFrame() has cleared it.
    const bool wanted[2] = {button, button && mirror};
    const Vec2 at[2] = {pointer, mirrored(pointer)};
    for (int i = 0; i < 2; ++i) {
        const Finger& finger = fingers_[i];
        if (wanted[i] != finger.down && finger.changed) return false;
        // A move after a press shows in the next frame, as a move.
        if (wanted[i] && finger.down && finger.changed && at[i] != finger.position) return false;
    }
    for (int i = 0; i < 2; ++i) {
        Finger& finger = fingers_[i];
        if (wanted[i] != finger.down) {
            finger.down = wanted[i];
            finger.changed = true;
            // A press starts with no movement, while a release adds the stretch from the finger's
            // old position, since it may come at a new point.
            if (finger.down) finger.delta = {0, 0};
            else finger.delta += at[i] - finger.position;
            finger.position = at[i];
        } else if (finger.down && at[i] != finger.position) {
            finger.delta += at[i] - finger.position;
            finger.position = at[i];
            finger.moved = true;
        }
    }
    button_ = button;
    pointer_ = pointer;
    return true;
}

bool PlayEvents::wheel(float notches) {
    if (button_) return true;  // the mouse's own finger is down: no pinch of the wheel's
    if (!wheelActive_) {
        if (fingers_[0].changed || fingers_[1].changed) return false;  // a finger lifted in this frame
        const Vec2 centre{width_ / 2.0f, height_ / 2.0f};
        Vec2 offset = pointer_ - centre;
        // Near the centre the two fingers would start almost on top of each other, so they go 50
        // pixels to its right and left instead. In an 800 by 600 window a pointer at (410, 300)
        // gives fingers at (450, 300) and (350, 300).
        if (glm::length(offset) < wheelRadius) offset = {wheelRadius, 0};
        fingers_[0] = {true, true, false, false, centre + offset, {0, 0}};
        fingers_[1] = {true, true, false, false, centre - offset, {0, 0}};
        wheelActive_ = true;
    }
    wheelSpread_ += notches * wheelStep;
    return true;
}

bool PlayEvents::apply(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) return true;
            // A click during a pinch waits until takeFrame() has lifted the wheel's fingers, as it
            // needs finger 0 itself.
            if (wheelActive_) return false;
            return settle(event.type == SDL_MOUSEBUTTONDOWN, ctrlKeys_ != 0,
                          screenPoint(event.button.x, event.button.y));
        case SDL_MOUSEMOTION:
            if (wheelActive_) {
                pointer_ = screenPoint(event.motion.x, event.motion.y);
                return true;
            }
            return settle(button_, ctrlKeys_ != 0, screenPoint(event.motion.x, event.motion.y));
        case SDL_MOUSEWHEEL: {
            const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            // A purely sideways scroll has no vertical notches and must not put the pair down.
            return notches == 0 || wheel(static_cast<float>(notches));
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            const SDL_Keycode code = event.key.keysym.sym;
            if (const int bit = ctrlBit(code)) {
                const int ctrl = down ? ctrlKeys_ | bit : ctrlKeys_ & ~bit;
                if (!wheelActive_ && !settle(button_, ctrl != 0, pointer_)) return false;
                ctrlKeys_ = ctrl;
            } else if (const std::optional<int> page = pageKey(code)) {
                if (down && !event.key.repeat) frame_.pages.push_back(*page);
            } else if (const std::optional<Key> key = appKey(code)) {
                if (!event.key.repeat) frame_.keys.emplace_back(*key, down);
                if (down) frame_.pressed.push_back(*key);
            }
            return true;
        }
        case SDL_TEXTINPUT:
            frame_.text += event.text.text;
            return true;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // Taken over at once, because the flip of y and the mirror point of later events
                // depend on the size.
                width_ = event.window.data1;
                height_ = event.window.data2;
                frame_.resized.emplace(width_, height_);
            }
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) frame_.closed = true;
            return true;
        case SDL_QUIT:
            frame_.closed = true;
            return true;
        default:
            return true;
    }
}

void PlayEvents::handle(const SDL_Event& event) {
    // The queue is tested first: while an event waits, later ones must not reach apply(), or a key
    // or a move could overtake a waiting release.
    if (!waiting_.empty() || !apply(event)) waiting_.push_back(event);
}

const PlayFrame& PlayEvents::takeFrame() {
    // The wheel's fingers move in the frames after they went down, and lift
    // in the first frame after the wheel went still.
    if (wheelActive_ && !fingers_[0].changed) {
        const Vec2 centre{width_ / 2.0f, height_ / 2.0f};
        for (Finger& finger : fingers_) {
            // The sum is also zero when notches cancel out, such as one up and one down in the
            // same frame, and that lifts the pair too.
            if (wheelSpread_ == 0) {
                finger.down = false;
                finger.changed = true;
                finger.cancelled = true;
                continue;
            }
            const Vec2 outwards = finger.position - centre;
            // With a finger 50 pixels out, a spread of -60 is limited to 1 - 50 = -49.
            const float distance = glm::length(outwards);
            // Closing stops a pixel short of the centre, so the fingers never cross.
            const Vec2 step = outwards / distance * std::max(wheelSpread_, 1 - distance);
            finger.position += step;
            finger.delta += step;
            finger.moved = true;
        }
        wheelActive_ = wheelSpread_ != 0;
        wheelSpread_ = 0;
    }

    std::swap(frame_, taken_);
    frame_.clear();
    for (int i = 0; i < 2; ++i) {
        Finger& finger = fingers_[i];
        if (!finger.down && !finger.changed) continue;
        // A phase change outranks a move, so a held finger dragged and released in one frame shows
        // as Ended, with the whole movement in its delta.
        const TouchPhase phase = finger.changed ? (finger.down        ? TouchPhase::Began
                                                   : finger.cancelled ? TouchPhase::Canceled
                                                                      : TouchPhase::Ended)
                                 : finger.moved ? TouchPhase::Moved
                                                : TouchPhase::Stationary;
        taken_.touches.push_back({i, phase, finger.position, finger.delta});
        finger.changed = finger.moved = finger.cancelled = false;
        finger.delta = {0, 0};
    }

    // Swapping leaves waiting_ empty, so handle() applies events again and can append to waiting_
    // while replay_ is being read. The change flags were cleared above, so a release refused last
    // frame now fits, and a press right after it goes back to the queue.
    replay_.swap(waiting_);
    for (const SDL_Event& event : replay_) handle(event);
    replay_.clear();
    return taken_;
}

}  // namespace bookar
