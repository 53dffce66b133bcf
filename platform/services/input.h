#pragma once
// Keys and touches as the components read them: one snapshot per frame,
// taken in the input phase of the frame from what the host fed in.
#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/base/math.h"

namespace bookar {

// The Android back key reads as Escape.
enum class Key : uint8_t {
    Escape, Space, Return, Backspace, Tab, UpArrow, DownArrow, LeftArrow, RightArrow,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Count
};
std::optional<Key> keyNamed(std::string_view name);  // "escape", "space", "a", ...

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
std::optional<TouchPhase> touchPhaseNamed(std::string_view name);  // "began", ...

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0, 0};       // pixels
    Vec2 deltaPosition{0, 0};  // pixels moved since the last frame
};

class Input {
public:
    // Read by components.
    bool getKey(Key key) const { return held_[index(key)]; }          // held this frame
    bool getKeyDown(Key key) const { return held_[index(key)] && !heldBefore_[index(key)]; }
    bool getKeyUp(Key key) const { return !held_[index(key)] && heldBefore_[index(key)]; }
    const std::vector<Touch>& touches() const { return current_; }
    int touchCount() const { return static_cast<int>(current_.size()); }
    // A named axis from the keyboard, -1 ... 1: "Vertical" (up or W against
    // down or S) and "Horizontal" (right or D against left or A). It moves
    // towards the held direction at 3 units per second and back to 0 at 3
    // when neither or both are held, and jumps to 0 when the held direction
    // turns against its value. Any other name reads 0.
    float getAxis(std::string_view name) const;

    // Fed by the host or a test; takes effect at the next input phase.
    void setKey(Key key, bool down) { fedKeys_[index(key)] = down; }
    // The touches of the next frame only.
    void setTouches(std::vector<Touch> touches) { fedTouches_ = std::move(touches); }

    // The input phase of a frame that lasts `seconds` (the axes move by it).
    void beginFrame(float seconds = 0);
    // Sees the frame's touches before any component does and may take them
    // (the native dialogs over the app take them while they are up).
    std::function<void(std::vector<Touch>&)> touchFilter;

private:
    static size_t index(Key key) { return static_cast<size_t>(key); }
    static constexpr size_t keyCount = static_cast<size_t>(Key::Count);
    std::array<bool, keyCount> fedKeys_{}, held_{}, heldBefore_{};
    std::vector<Touch> fedTouches_, current_;
    float vertical_ = 0, horizontal_ = 0;
};

}  // namespace bookar
