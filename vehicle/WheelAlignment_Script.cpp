/*
 * Poses the visible wheel from its collider each frame: a ray gives the height, the collider's
 * rotation with steering and accumulated spin gives the orientation, and the contact's sideways
 * slip decides whether a slip object is made.
 */
#include "vehicle/WheelAlignment_Script.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/physics/physics.h"

namespace bookar {

void WheelAlignment_Script::describe(TypeBuilder<WheelAlignment_Script>& type) {
    type.name("WheelAlignment_Script")
        .field("CorrespondingCollider", &WheelAlignment_Script::CorrespondingCollider)
        .field("SlipPrefab", &WheelAlignment_Script::SlipPrefab);
}

void WheelAlignment_Script::onFrame() {
    WheelCollider& c = *CorrespondingCollider;
    const Transform& wheel = c.transform();
    const Vec3 up = wheel.up();
    const Vec3 origin = wheel.transformPoint(c.center);
    const auto hit = engine().system<Physics>().raycast(Ray{origin, -up}, c.suspensionDistance + c.radius);
    // With suspension 0.3 and radius 0.4 the ray is 0.7 long, and ground 0.6 below puts the
    // wheel's centre 0.2 below the origin. At the ray's full length both cases give 0.3, so the
    // wheel does not jump on leaving the ground.
    transform().setPosition(hit ? hit->point + up * c.radius.value : origin - up * c.suspensionDistance.value);
    transform().setRotation(wheel.rotation() * fromEuler({RotationValue_, c.steerAngle, 0}));
    // Revolutions per minute to degrees per second: 360 / 60.
    RotationValue_ += c.rpm() * 6 * engine().time.deltaTime();
    // A wheel in the air reports no slip.
    WheelHit contact;
    c.getGroundHit(contact);
    if (std::abs(contact.sidewaysSlip) > 2 && SlipPrefab)
        engine().instantiate(*SlipPrefab, contact.point, identityRotation());
}

}  // namespace bookar
