#include "platform/services/input.h"

#include <string>

namespace bookar {

std::optional<Key> keyNamed(std::string_view name) {
    static constexpr std::string_view named[] = {"escape", "space", "return", "backspace", "tab",
                                                 "up", "down", "left", "right"};
    for (size_t i = 0; i < std::size(named); ++i)
        if (name == named[i]) return static_cast<Key>(i);
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return static_cast<Key>(static_cast<int>(Key::A) + (name[0] - 'a'));
    return std::nullopt;
}

std::optional<TouchPhase> touchPhaseNamed(std::string_view name) {
    static constexpr std::string_view named[] = {"began", "moved", "stationary", "ended", "canceled"};
    for (size_t i = 0; i < std::size(named); ++i)
        if (name == named[i]) return static_cast<TouchPhase>(i);
    return std::nullopt;
}

void Input::beginFrame() {
    heldBefore_ = held_;
    held_ = fedKeys_;
    // Swap keeps both buffers' capacity, so a steady frame allocates nothing.
    current_.swap(fedTouches_);
    fedTouches_.clear();
}

}  // namespace bookar
