/*
 * Turns the object and sets its light's brightness from the frame duration; onStart must find the
 * light before the first onFrame uses it.
 */
#include "solar/AlarmRotator.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace bookar {

void AlarmRotator::describe(TypeBuilder<AlarmRotator>& type) { type.name("AlarmRotator"); }

void AlarmRotator::onStart() { sirenLight_ = gameObject().getComponentInChildren<Light>(); }

void AlarmRotator::onFrame() {
    const float dt = engine().time.frameDuration;
    transform().rotate(axis::up, 400 * dt, Space::Self);
    sirenLight_->intensity = pingPong(dt * 100, 20);
}

float pingPong(float value, float length) {
    if (length <= 0) return 0;
    // With length 20, a value of 25 stays 25 here and returns 20 - |25 - 20| = 15.
    const float folded = std::fmod(std::fabs(value), 2 * length);
    return length - std::fabs(folded - length);
}

}  // namespace bookar
