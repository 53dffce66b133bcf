/*
 * Emits particles and moves them on. While enabled, the component is registered with
 * ParticleSimulation; its advance() ages the pool first, then turns rate and time into whole
 * spawns, carrying the fraction over in pending_.
 */
#include "platform/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"
#include "platform/particles/particle_simulation.h"

namespace bookar {

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& type) {
    type.name("ParticleSystem")
        .field("emissionEnabled", &ParticleSystem::emissionEnabled)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("maxParticles", &ParticleSystem::maxParticles);
}

// Switching off also drops the fraction due, so a later start counts from zero; writing
// emissionEnabled directly keeps it.
void ParticleSystem::setEmission(bool on) {
    emissionEnabled = on;
    if (!on) pending_ = 0;
}

void ParticleSystem::clear() {
    pool_.clear();
    pending_ = 0;
}

// The cap is taken here, so a later change of maxParticles leaves this pool as it is. A negative
// cap counts as zero and nothing spawns.
void ParticleSystem::onCreate() { pool_ = ParticlePool(static_cast<size_t>(std::max(maxParticles, 0))); }

void ParticleSystem::onEnable() { engine().system<ParticleSimulation>().add(*this); }

void ParticleSystem::onDisable() { engine().system<ParticleSimulation>().remove(*this); }

void ParticleSystem::onDestroy() { engine().system<ParticleSimulation>().remove(*this); }

void ParticleSystem::advance(float seconds) {
    // Runs before the emission test, so particles already flying finish their lives after emission
    // stops. New ones are first moved in the next call.
    pool_.update(seconds);
    if (!emissionEnabled || emissionRate <= 0) return;
    // At 10 a second and steps of 0.03 s this grows by 0.3: the fourth step reaches 1.2, emits one
    // and keeps 0.2.
    pending_ += emissionRate * seconds;
    const float whole = std::floor(pending_);
    pending_ -= whole;
    const Vec3 origin = transform().position();
    for (float n = 0; n < whole; ++n) {
        Particle* p = pool_.spawn();
        if (!p) break;  // full: the rest are dropped, as with a real emitter
        *p = {origin, randomDirection() * startSpeed, startSize, 0, startLifetime, startColor};
    }
}

// The state must never be zero, which these shifts would map to zero for good. Its upper 24 bits
// fit a float exactly and give 0 up to, but not including, 1.
Vec3 ParticleSystem::randomDirection() {
    auto next = [this] {
        random_ ^= random_ << 13;
        random_ ^= random_ >> 17;
        random_ ^= random_ << 5;
        return static_cast<float>(random_ >> 8) * (1.0f / 16777216.0f);
    };
    // Uniform on the sphere: height and angle about the vertical drawn evenly.
    const float y = 2 * next() - 1;
    const float angle = 2 * std::numbers::pi_v<float> * next();
    const float ring = std::sqrt(std::max(0.0f, 1 - y * y));
    return {ring * std::cos(angle), y, ring * std::sin(angle)};
}

}  // namespace bookar
