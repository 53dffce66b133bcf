/*
 * Casts a ray down from the wheel in each physics step, picks the ground under it and turns the
 * contact into a suspension and tyre force on the rigid body. onFixedStep() runs that path and
 * stores contact, spin and suspension travel; the getters read what it stored. The pose alone also
 * uses the current transform and steer angle, so it follows the object between steps.
 */
#include "platform/physics/wheel_collider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_model.h"

namespace bookar {

void WheelCollider::describe(TypeBuilder<WheelCollider>& type) {
    type.name("WheelCollider")
        .field("center", &WheelCollider::center)
        .field("radius", &WheelCollider::radius)
        .field("suspensionDistance", &WheelCollider::suspensionDistance)
        .field("spring", &WheelCollider::spring)
        .field("damper", &WheelCollider::damper)
        .field("mass", &WheelCollider::mass)
        .field("forwardGrip", &WheelCollider::forwardGrip)
        .field("sidewaysGrip", &WheelCollider::sidewaysGrip);
}

// One turn a second, a spin of 2π, gives 60.
float WheelCollider::rpm() const { return spin_ * 60.0f / (2.0f * std::numbers::pi_v<float>); }

bool WheelCollider::getGroundHit(WheelHit& hit) const {
    hit = grounded_ ? hit_ : WheelHit{};
    return grounded_;
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
    const Transform& t = transform();
    const Quat turned = t.rotation();
    // Only the centre goes through transformPoint(); the suspension travel is subtracted
    // afterwards, as a world length along the turned up axis.
    position = t.transformPoint(center) - (turned * axis::up) * hanging_;
    rotation = turned * fromEuler({spinAngle_, steerAngle, 0});
}

Rigidbody* WheelCollider::body() {
    // Kept between steps (a wheel seldom changes car); looked up again once
    // that body is gone or switched off.
    if (Rigidbody* kept = body_.get(); kept && kept->isActiveAndEnabled() && transform().isChildOf(kept->transform()))
        return kept;
    body_ = nullptr;
    // Climbs from the wheel's own object, so the nearest active body wins over one further up.
    // With none the wheel still finds ground and spins, but pushes nothing.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().getComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) {
            body_ = rb;
            return rb;
        }
    return nullptr;
}

void WheelCollider::onFixedStep() {
    const float seconds = engine().time.deltaTime();
    WheelSpec spec{radius, mass, suspensionDistance, spring, damper, forwardGrip, sidewaysGrip};
    Rigidbody* rb = body();
    const Transform& t = transform();
    const Quat turned = t.rotation();
    const Vec3 up = turned * axis::up;
    const Vec3 origin = t.transformPoint(center);

    engine().system<Physics>().raycastAll(Ray{origin, -up}, hits_, suspensionDistance + radius);
    const RaycastHit* ground = nullptr;
    // The hits come nearest first, so the first one that passes is the ground. Triggers and
    // colliders under the wheel's own body are passed over.
    for (const RaycastHit& h : hits_)
        if (!h.collider->isTrigger && (!rb || !h.collider->transform().isChildOf(rb->transform()))) {
            ground = &h;
            break;
        }

    if (!ground) {
        spinFree(spec, spin_, motorTorque, brakeTorque, seconds);
        grounded_ = false;
        hanging_ = suspensionDistance;
        hit_ = {};
    } else {
        // The body's speed at the wheel now, not the travel of the last
        // step: a damper that lags a step shakes the body it should calm.
        auto velocityAt = [&](Vec3 point) {
            return rb ? rb->velocity + glm::cross(rb->angularVelocity, point - rb->worldCenterOfMass()) : Vec3(0);
        };
        // With radius 0.5, travel 0.3 and ground at 0.7, compression is 0.1: at rest a spring of
        // 35000 pushes with 3500 N. Speed along -up compresses the spring, hence the minus sign in
        // the load.
        const float compression = suspensionDistance + radius - ground->distance;
        const float load = suspensionLoad(spec, compression, -glm::dot(velocityAt(origin), up));
        // The tyre's axes on the ground plane, steered.
        const Quat steered = turned * angleAxis(steerAngle, axis::up);
        const Vec3 normal = ground->normal;
        Vec3 forward = steered * axis::forward;
        // Takes out the part along the normal, so that on a slope the tyre pushes along the
        // surface and not into it.
        forward -= normal * glm::dot(forward, normal);
        forward = glm::length(forward) > 1e-6f ? glm::normalize(forward) : steered * axis::forward;
        const Vec3 sideways = glm::normalize(glm::cross(normal, forward));
        const Vec3 pointVelocity = velocityAt(ground->point);
        const TyreForce tyre = solveTyre(spec, spin_, load, glm::dot(pointVelocity, forward),
                                         glm::dot(pointVelocity, sideways), motorTorque, brakeTorque, seconds);
        if (rb) rb->addForceAtPosition(up * load + forward * tyre.forward + sideways * tyre.sideways, ground->point);
        grounded_ = true;
        hanging_ = std::max(0.0f, ground->distance - radius);  // bottomed out
        hit_ = {ground->point, normal, forward, sideways, load, tyre.forwardSlip, tyre.sidewaysSlip, ground->collider};
    }
    // Comes after both branches because each updates the spin by reference. The remainder keeps
    // its sign, so rolling backwards gives angles down to -360.
    spinAngle_ = std::fmod(spinAngle_ + glm::degrees(spin_) * seconds, 360.0f);
}

}  // namespace bookar
