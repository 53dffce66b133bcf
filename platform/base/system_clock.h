#pragma once
// The clock of real time, which the host paces its frames by.
#include <chrono>

#include "platform/base/time.h"

namespace bookar {

// Measures the real time between frames. A long stall counts as at most
// `maximumFrameDuration`, so a paused process does not run hundreds of physics
// steps at once when it wakes.
class SystemClock : public Clock {
public:
    SystemClock();
    double nextFrameDuration() override;
    double realTime() const override;
    double maximumFrameDuration = 1.0 / 3.0;

private:
    using Steady = std::chrono::steady_clock;
    Steady::time_point start_, lastFrame_;
    bool first_ = true;
};

}  // namespace bookar
