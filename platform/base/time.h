#pragma once
// Engine time. The clock behind it is injectable: the host paces real time
// (SystemClock, in system_clock.h), tests and unpaced runs step an exact clock.
#include <cstdint>

namespace bookar {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds that the frame about to run stands for.
    virtual double nextFrameDuration() = 0;
    // Seconds of real time since the clock was made.
    virtual double realTime() const = 0;
};

// Every frame lasts exactly `step` seconds; real time advances with the frames.
class ExactClock : public Clock {
public:
    explicit ExactClock(double frameStep = 1.0 / 60.0) : step(frameStep) {}
    double nextFrameDuration() override {
        elapsed_ += step;
        return step;
    }
    double realTime() const override { return elapsed_; }
    double step;

private:
    double elapsed_ = 0;
};

// What the components read. Written only by the engine's loop.
struct Time {
    // Duration of the current frame, or the fixed step while a physics step runs.
    float deltaTime() const { return inFixedStep ? fixedDeltaTime : frameDuration; }
    float frameDuration = 0;
    float fixedDeltaTime = 0.02f;
    float smoothDeltaTime = 0;
    double time = 0;          // game time at the start of the current frame
    double fixedTime = 0;     // game time reached by the physics steps
    double realtimeSinceStartup = 0;
    int64_t frameCount = -1;  // index of the current frame; the first frame is 0
    bool inFixedStep = false;
};

}  // namespace bookar
