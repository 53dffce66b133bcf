#pragma once
// A stopwatch on the engine's clock: real time on the desktop, exact steps
// under a stepped clock, so that tests measure spans exactly.
#include <cmath>
#include <cstdint>

#include "platform/base/time.h"

namespace bookar {

class Stopwatch {
public:
    explicit Stopwatch(const Clock& clock) : clock_(&clock) {}

    void start() {
        if (running_) return;
        startedAt_ = clock_->realTime();
        running_ = true;
    }
    void stop() {
        if (!running_) return;
        accumulated_ += clock_->realTime() - startedAt_;
        running_ = false;
    }
    // Stopped, at zero.
    void reset() {
        running_ = false;
        accumulated_ = 0;
    }
    void restart() {
        reset();
        start();
    }
    int64_t elapsedMilliseconds() const {
        double seconds = accumulated_ + (running_ ? clock_->realTime() - startedAt_ : 0.0);
        // Whole microseconds first, so that a sum of frame steps such as 4.6 s
        // does not read as 4599.999 ms.
        return std::llround(seconds * 1e6) / 1000;
    }

private:
    const Clock* clock_;
    double startedAt_ = 0;
    double accumulated_ = 0;
    bool running_ = false;
};

}  // namespace bookar
