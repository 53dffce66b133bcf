/*
 * Turns key and touch phase names into their enum values and moves the input state on by one
 * frame. What was fed since the last frame waits in fedKeys_ and fedTouches_; beginFrame makes it
 * current, then eases the two axes towards the held keys.
 */
#include "platform/services/input.h"

#include <algorithm>
#include <string>

namespace bookar {

std::optional<Key> keyNamed(std::string_view name) {
    // The index is cast to Key, so this order must match the enum's first values. Names are
    // case-sensitive: "c" gives Key::A + 2, "C" gives nothing.
    static constexpr std::string_view named[] = {"escape", "space", "return", "backspace", "tab",
                                                 "up", "down", "left", "right"};
    for (size_t i = 0; i < std::size(named); ++i)
        if (name == named[i]) return static_cast<Key>(i);
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return static_cast<Key>(static_cast<int>(Key::A) + (name[0] - 'a'));
    return std::nullopt;
}

std::optional<TouchPhase> touchPhaseNamed(std::string_view name) {
    // As with the keys, the order must match TouchPhase.
    static constexpr std::string_view named[] = {"began", "moved", "stationary", "ended", "canceled"};
    for (size_t i = 0; i < std::size(named); ++i)
        if (name == named[i]) return static_cast<TouchPhase>(i);
    return std::nullopt;
}

namespace {

constexpr float axisSensitivity = 3;  // units per second towards a held direction
constexpr float axisGravity = 3;      // units per second back to 0

float moveAxis(float value, bool positive, bool negative, float seconds) {
    const float target = static_cast<float>(positive) - static_cast<float>(negative);
    // Neither or both directions held: the value returns to 0 and stops there without
    // overshooting.
    if (target == 0) {
        const float back = axisGravity * seconds;
        return value > 0 ? std::max(0.0f, value - back) : std::min(0.0f, value + back);
    }
    // At 0.8 with the opposite key held for a 1/60 second frame, the result is 0 - 0.05 = -0.05,
    // not 0.75.
    if (value * target < 0) value = 0;  // snaps through 0 on reversal
    return std::clamp(value + target * axisSensitivity * seconds, -1.0f, 1.0f);
}

}  // namespace

float Input::getAxis(std::string_view name) const {
    if (name == "Vertical") return vertical_;
    if (name == "Horizontal") return horizontal_;
    return 0;
}

void Input::beginFrame(float seconds) {
    // The last frame's keys must be saved before they are overwritten. fedKeys_ is copied, not
    // cleared, so a key stays held until it is fed otherwise.
    heldBefore_ = held_;
    held_ = fedKeys_;
    vertical_ = moveAxis(vertical_, getKey(Key::UpArrow) || getKey(Key::W), getKey(Key::DownArrow) || getKey(Key::S),
                         seconds);
    horizontal_ = moveAxis(horizontal_, getKey(Key::RightArrow) || getKey(Key::D),
                           getKey(Key::LeftArrow) || getKey(Key::A), seconds);
    // Swap keeps both buffers' capacity, so a steady frame allocates nothing.
    current_.swap(fedTouches_);
    // After the swap this holds the previous frame's touches, which would otherwise come back next
    // frame.
    fedTouches_.clear();
    if (touchFilter) touchFilter(current_);
}

}  // namespace bookar
