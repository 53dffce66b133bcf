/*
 * Gives frame lengths, measured from call to call, and the unclamped time since construction.
 */
#include "platform/core/time.h"

#include <algorithm>

namespace bookar {

SystemClock::SystemClock() : start(Steady::now()), lastFrame(start) {}

double SystemClock::nextFrameDuration() {
    Steady::time_point now = Steady::now();
    double seconds = std::chrono::duration<double>(now - lastFrame).count();
    // Moved on by the full span, so time clamped off below is lost, not carried over.
    lastFrame = now;
    if (first) {
        first = false;
        return 1.0 / 60.0;
    }
    return std::clamp(seconds, 0.0, maximumFrameDuration);
}

double SystemClock::realTime() const {
    return std::chrono::duration<double>(Steady::now() - start).count();
}

}  // namespace bookar
