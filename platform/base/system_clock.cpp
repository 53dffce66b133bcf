#include "platform/base/system_clock.h"

#include <algorithm>

namespace bookar {

SystemClock::SystemClock() : start_(Steady::now()), lastFrame_(start_) {}

double SystemClock::nextFrameDuration() {
    Steady::time_point now = Steady::now();
    double seconds = std::chrono::duration<double>(now - lastFrame_).count();
    lastFrame_ = now;
    if (first_) {
        first_ = false;
        return 1.0 / 60.0;
    }
    return std::clamp(seconds, 0.0, maximumFrameDuration);
}

double SystemClock::realTime() const {
    return std::chrono::duration<double>(Steady::now() - start_).count();
}

}  // namespace bookar
