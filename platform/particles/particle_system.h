#pragma once
// A particle system: while emission is on it emits `emissionRate` particles
// a second from its object's position, each flying off in a random
// direction at `startSpeed` for `startLifetime` seconds, `startSize` large
// and `startColor` coloured. At most `maxParticles` live at once; their
// storage grows with the number alive, up to that cap. Particles move in world space
// in the frame's particle step (after animation), on the CPU.
#include <cstdint>
#include <span>

#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/particles/particle_pool.h"

namespace bookar {

class ParticleSystem : public Component {
public:
    static void describe(TypeBuilder<ParticleSystem>& type);

    bool emissionEnabled = true;
    float emissionRate = 10;  // particles a second
    float startLifetime = 5;  // seconds
    float startSpeed = 5;     // units a second
    float startSize = 1;
    Color startColor{1, 1, 1, 1};
    int32_t maxParticles = 1000;

    void setEmission(bool on);
    // Removes every live particle at once.
    void clear();
    size_t particleCount() const { return pool_.liveCount(); }
    // What a renderer draws: position, size and colour of each live particle.
    std::span<const Particle> particles() const { return pool_.live(); }

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void advance(float seconds);

private:
    Vec3 randomDirection();
    ParticlePool pool_;
    float pending_ = 0;       // emissions due but not yet whole
    uint32_t random_ = 2463534242u;  // xorshift state: the same bursts every run
};

}  // namespace bookar
