#pragma once
// The live particles of one particle system: spawning takes the next free
// place, a particle at the end of its life gives its place to the last one,
// so an update walks the live ones only and never allocates. The storage
// grows as the pool fills, doubling up to its capacity, so a large cap costs
// memory only for the particles that live at once; once it holds the most
// that live at a time, spawning allocates nothing either.
#include <cstddef>
#include <span>
#include <vector>

#include "platform/base/math.h"

namespace bookar {

struct Particle {
    Vec3 position{0, 0, 0};  // world space
    Vec3 velocity{0, 0, 0};  // units per second
    float size = 1;
    float age = 0;           // seconds since it was emitted
    float lifetime = 1;      // seconds it lives
    Color color{1, 1, 1, 1};
};

class ParticlePool {
public:
    explicit ParticlePool(size_t capacity = 0) : capacity_(capacity) {}

    // The most particles that live at once.
    size_t capacity() const { return capacity_; }
    // The places made so far.
    size_t storage() const { return particles_.size(); }
    size_t liveCount() const { return live_; }
    // The live particles, in no particular order.
    std::span<const Particle> live() const { return {particles_.data(), live_}; }

    // A new particle's place, or null when the pool is full.
    Particle* spawn() {
        if (live_ == particles_.size() && !grow()) return nullptr;
        return &particles_[live_++];
    }
    // Ages every live particle by `seconds`, moves the ones still alive and
    // removes the others.
    void update(float seconds);
    void clear() { live_ = 0; }

private:
    // Twice the places (at least `firstStorage`), at most the capacity;
    // false when it is reached.
    bool grow();
    static constexpr size_t firstStorage = 64;
    std::vector<Particle> particles_;
    size_t capacity_ = 0;
    size_t live_ = 0;
};

}  // namespace bookar
