/*
 * Moves the object a fraction of the way towards its anchor's pose each frame. onStart makes the
 * object its own anchor, so another anchor must be set after that to take effect.
 */
#include "ar/MarkerAnchor.h"

#include "platform/base/rotation.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

#include <algorithm>

namespace bookar {

void MarkerAnchor::describe(TypeBuilder<MarkerAnchor>& type) {
    type.name("MarkerAnchor")
        .field("anchor", &MarkerAnchor::anchor)
        .field("lockToAnchor", &MarkerAnchor::lockToAnchor)
        .field("lockToWorldY", &MarkerAnchor::lockToWorldY);
}

void MarkerAnchor::onStart() { anchor = &gameObject(); }

void MarkerAnchor::onFrame() {
    if (!anchor) {
        engine().log.error("MarkerAnchor has no anchor");
        engine().destroy(*this);
        return;
    }
    const Transform& target = anchor->transform;
    const float dt = engine().time.deltaTime();
    Quat targetRotation = target.rotation();
    // Euler angles apply roll, then pitch, then the heading about world Y:
    // keeping only the last drops pitch and roll.
    if (lockToWorldY) targetRotation = angleAxis(toEuler(targetRotation).y, axis::up);

    Transform& own = transform();
    // At 60 frames per second this covers 1/30 of the remaining distance per frame, while the
    // rotation below covers 3/4.
    if (!lockToAnchor) own.setPosition(glm::mix(own.position(), target.position(), std::min(2 * dt, 1.0f)));

    const float t = std::min(45 * dt, 1.0f);
    Quat current = own.rotation();
    // A quaternion and its negative are the same rotation; with a negative dot product the blend
    // would go the long way round.
    if (glm::dot(current, targetRotation) < 0) targetRotation = -targetRotation;  // the shorter way
    own.setRotation(glm::normalize(current * (1 - t) + targetRotation * t));
}

}  // namespace bookar
