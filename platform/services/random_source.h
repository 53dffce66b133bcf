#pragma once
// The engine's random numbers (`engine().system<RandomSource>()`). It starts
// from a fixed seed, so a replayed session draws the same numbers; the host
// chooses another with `--seed N`.
#include <algorithm>
#include <cstdint>
#include <random>

#include "platform/base/system.h"

namespace bookar {

class RandomSource : public System {
public:
    static constexpr uint32_t defaultSeed = 20130905;

    void seed(uint32_t value) { generator_.seed(value); }
    // Uniform from 0 to 1, both ends included.
    float value() { return static_cast<float>(static_cast<double>(generator_()) / std::mt19937::max()); }
    // Uniform from `min` to `max`, both ends included; rounding never
    // takes it past `max`.
    float range(float min, float max) {
        const float drawn = min + (max - min) * value();
        return min <= max ? std::clamp(drawn, min, max) : drawn;
    }

    void run(Phase) override {}

private:
    std::mt19937 generator_{defaultSeed};
};

}  // namespace bookar
