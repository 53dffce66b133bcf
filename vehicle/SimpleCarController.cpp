/*
 * Reads the two input axes once per physics step and applies the same torque and angle to the
 * axles flagged for them. Each wheel's visual is then posed from its collider, whether or not its
 * axle drives or steers. The axle list comes from the scene through the described fields.
 */
#include "vehicle/SimpleCarController.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/services/input.h"

namespace bookar {

void AxleInfo::describe(RecordBuilder<AxleInfo>& record) {
    record.field("leftWheel", &AxleInfo::leftWheel)
        .field("rightWheel", &AxleInfo::rightWheel)
        .field("motor", &AxleInfo::motor)
        .field("steering", &AxleInfo::steering);
}

void SimpleCarController::describe(TypeBuilder<SimpleCarController>& type) {
    type.name("SimpleCarController")
        .field("axleInfos", &SimpleCarController::axleInfos)
        .field("maxMotorTorque", &SimpleCarController::maxMotorTorque)
        .field("maxSteeringAngle", &SimpleCarController::maxSteeringAngle);
}

// A collider with no child has nothing to show and is skipped. The pose is in world coordinates
// and replaces the child's own position and rotation, so an offset given to the visual itself is
// lost.
void SimpleCarController::ApplyLocalPositionToVisuals(WheelCollider& collider) {
    if (collider.transform().childCount() == 0) return;
    Transform& visual = collider.transform().child(0);
    Vec3 position;
    Quat rotation;
    collider.getWorldPose(position, rotation);
    visual.setPosition(position);
    visual.setRotation(rotation);
}

void SimpleCarController::onFixedStep() {
    // The axis scales the maximum: 400 at an axis value of 0.5 puts 200 on each wheel of a driven
    // axle, not 200 shared between them.
    const float motor = maxMotorTorque * engine().input.getAxis("Vertical");
    const float steering = maxSteeringAngle * engine().input.getAxis("Horizontal");
    for (const AxleInfo& axle : axleInfos) {
        if (axle.steering) axle.leftWheel->steerAngle = axle.rightWheel->steerAngle = steering;
        if (axle.motor) axle.leftWheel->motorTorque = axle.rightWheel->motorTorque = motor;
        ApplyLocalPositionToVisuals(*axle.leftWheel);
        ApplyLocalPositionToVisuals(*axle.rightWheel);
    }
}

}  // namespace bookar
