#include "platform/particles/particle_pool.h"

#include <algorithm>

namespace bookar {

bool ParticlePool::grow() {
    const size_t size = particles_.size();
    if (size >= capacity_) return false;
    particles_.resize(std::min(capacity_, std::max(firstStorage, 2 * size)));
    return true;
}

void ParticlePool::update(float seconds) {
    Particle* particles = particles_.data();
    size_t i = 0;
    while (i < live_) {
        Particle& p = particles[i];
        p.age += seconds;
        if (p.age >= p.lifetime) {
            // The last live particle takes this place and is updated in it next.
            p = particles[--live_];
            continue;
        }
        p.position += p.velocity * seconds;
        ++i;
    }
}

}  // namespace bookar
