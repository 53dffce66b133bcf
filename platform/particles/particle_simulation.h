#pragma once
// Moves every enabled particle system on once per frame, after animation.
#include "platform/base/advancing.h"
#include "platform/particles/particle_system.h"

namespace bookar {

using ParticleSimulation = Advancing<ParticleSystem>;

}  // namespace bookar
