/*
 * Measures how far each wheel's suspension is extended, turns the difference into one force and
 * applies it at both wheels with opposite signs. A wheel in the air counts as fully extended but
 * receives no force itself.
 */
#include "vehicle/AntiRollBarC.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/physics/rigidbody.h"

namespace bookar {

void AntiRollBarC::describe(TypeBuilder<AntiRollBarC>& type) {
    type.name("AntiRollBarC")
        .field("WheelL", &AntiRollBarC::WheelL)
        .field("WheelR", &AntiRollBarC::WheelR)
        .field("AntiRoll", &AntiRollBarC::AntiRoll);
}

namespace {

// 0 fully compressed, 1 fully extended (also in the air).
float travelOf(const WheelCollider& wheel, bool& grounded) {
    WheelHit hit;
    grounded = wheel.getGroundHit(hit);
    if (!grounded) return 1;
    // A wheel without travel would divide by zero: it is always fully compressed.
    if (wheel.suspensionDistance <= 0) return 0;
    // In the wheel's own space the contact lies below the centre, so -y is the distance down to
    // it. With a radius of 0.4, a suspension distance of 0.2 and a contact at y -0.5 the travel is
    // 0.5.
    return (-wheel.transform().inverseTransformPoint(hit.point).y - wheel.radius) / wheel.suspensionDistance;
}

}  // namespace

void AntiRollBarC::onFixedStep() {
    WheelCollider& left = *WheelL;
    WheelCollider& right = *WheelR;
    bool groundedL = false, groundedR = false;
    const float travelL = travelOf(left, groundedL);
    const float travelR = travelOf(right, groundedR);
    const float force = (travelL - travelR) * AntiRoll;
    Rigidbody& body = *Ref<Rigidbody>(getComponent<Rigidbody>());
    if (groundedL) body.addForceAtPosition(left.transform().up() * -force, left.transform().position());
    if (groundedR) body.addForceAtPosition(right.transform().up() * force, right.transform().position());
}

}  // namespace bookar
