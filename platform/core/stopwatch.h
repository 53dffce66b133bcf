#pragma once
// A stopwatch on the engine's clock: real time on the desktop, exact steps
// under a stepped clock, so that tests measure spans exactly.
#include <cmath>
#include <cstdint>

#include "platform/core/time.h"

namespace bookar {

class Stopwatch {
public:
    explicit Stopwatch(const Clock& clock) : clock(&clock) {}

    void start() {
        if (running) return;
        startedAt = clock->realTime();
        running = true;
    }
    void stop() {
        if (!running) return;
        accumulated += clock->realTime() - startedAt;
        running = false;
    }
    // Stopped, at zero.
    void reset() {
        running = false;
        accumulated = 0;
    }
    void restart() {
        reset();
        start();
    }
    int64_t elapsedMilliseconds() const {
        double seconds = accumulated + (running ? clock->realTime() - startedAt : 0.0);
        // Whole microseconds first, so that a sum of frame steps such as 4.6 s
        // does not read as 4599.999 ms.
        return std::llround(seconds * 1e6) / 1000;
    }

private:
    const Clock* clock;
    double startedAt = 0;
    double accumulated = 0;
    bool running = false;
};

}  // namespace bookar
