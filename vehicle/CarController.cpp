/*
 * Turns one set of driver inputs into steering angles, motor torque and brake torque on four wheel
 * colliders. Each Move derives the engine's revs from the wheels' rate and the current gear,
 * shifts by at most one gear, and reads the torque curve at those revs. The gear is the state that
 * one call hands to the next.
 */
#include "vehicle/CarController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/physics/rigidbody.h"

namespace bookar {

void CarController::describe(TypeBuilder<CarController>& type) {
    type.name("CarController")
        .field("frontLeft", &CarController::frontLeft)
        .field("frontRight", &CarController::frontRight)
        .field("rearLeft", &CarController::rearLeft)
        .field("rearRight", &CarController::rearRight)
        .field("maxSteerAngle", &CarController::maxSteerAngle)
        .field("engineTorque", &CarController::engineTorque)
        .field("idleRPM", &CarController::idleRPM)
        .field("maxRPM", &CarController::maxRPM)
        .field("upshiftRPM", &CarController::upshiftRPM)
        .field("downshiftRPM", &CarController::downshiftRPM)
        .field("gearRatios", &CarController::gearRatios)
        .field("finalDrive", &CarController::finalDrive)
        .field("reverseTorque", &CarController::reverseTorque)
        .field("brakeTorque", &CarController::brakeTorque)
        .field("handbrakeTorque", &CarController::handbrakeTorque);
}

float CarController::torqueShare(float rpm) const {
    if (rpm > maxRPM) return 0;
    // Rises from 0.6 at idle to the peak at two thirds of the range, then
    // falls to 0.7 at the limiter.
    const float peak = idleRPM + (maxRPM - idleRPM) * (2.0f / 3.0f);
    // With the default limits the peak lies near 4633 rpm, and 2767 rpm, half way up, gives 0.8.
    // The clamp keeps revs below idle at 0.6.
    if (rpm <= peak) return 0.6f + 0.4f * std::clamp((rpm - idleRPM) / (peak - idleRPM), 0.0f, 1.0f);
    return 1.0f - 0.3f * (rpm - peak) / (maxRPM - peak);
}

void CarController::Move(float steering, float accel, float footbrake, float handbrake) {
    if (!isActiveAndEnabled()) return;
    WheelCollider* wheels[] = {&*frontLeft, &*frontRight, &*rearLeft, &*rearRight};
    steering = std::clamp(steering, -1.0f, 1.0f);
    accel = std::clamp(accel, 0.0f, 1.0f);
    // Only the negative half of the pedal brakes, so a caller can pass one stick value as both
    // accel and footbrake: 0.5 is throttle alone, -0.5 is half braking alone.
    const float braking = -std::clamp(footbrake, -1.0f, 0.0f);
    handbrake = std::clamp(handbrake, 0.0f, 1.0f);

    wheels[0]->steerAngle = wheels[1]->steerAngle = steering * maxSteerAngle;

    float wheelRPM = 0;
    for (WheelCollider* w : wheels) wheelRPM += std::abs(w->rpm()) / 4;
    const size_t last = gearRatios.empty() ? 0 : gearRatios.size() - 1;
    // Keeps the index valid if the list has become shorter. An empty list means gear 0 with a
    // ratio of 1.
    gear_ = std::clamp(gear_, 0, static_cast<int>(last));
    const float ratio = gearRatios.empty() ? 1.0f : gearRatios[static_cast<size_t>(gear_)] * finalDrive;
    revs_ = std::max(idleRPM, wheelRPM * ratio);
    // The new gear counts from the next call, as the ratio is already taken. In first gear the
    // ratio is 3.2 * 3.4 = 10.88, so wheels at 500 rpm give 5440 revs and shift up; second gear
    // then gives 3570, between both thresholds, and holds.
    if (revs_ > upshiftRPM && static_cast<size_t>(gear_) < last) ++gear_;
    else if (revs_ < downshiftRPM && gear_ > 0) --gear_;

    const Rigidbody* body = getComponent<Rigidbody>();
    const float forwardSpeed = body ? glm::dot(body->velocity, transform().forward()) : 0;
    float motor = torqueShare(revs_) * engineTorque * ratio * accel / 4;
    float brake = 0;
    if (braking > 0) {
        // Moving forwards the pedal brakes; nearly stopped it backs up.
        if (forwardSpeed > 1) brake = brakeTorque * braking;
        else motor = -reverseTorque * braking / 4;
    }
    for (WheelCollider* w : wheels) {
        w->motorTorque = motor;
        w->brakeTorque = brake;
    }
    // Has to follow the loop, which would otherwise overwrite the rear wheels' hand brake torque.
    if (handbrake > 0) wheels[2]->brakeTorque = wheels[3]->brakeTorque = handbrakeTorque * handbrake;
}

// Move returns early while disabled, so the last motor torque would otherwise stay on the wheels
// and keep driving them.
void CarController::onDisable() {
    for (const Ref<WheelCollider>* w : {&frontLeft, &frontRight, &rearLeft, &rearRight})
        if (WheelCollider* wheel = w->get()) wheel->motorTorque = 0;
}

}  // namespace bookar
