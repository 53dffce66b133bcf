#pragma once
// Drives and steers a list of axles from the keyboard axes, each physics
// step, and puts each wheel's visual (its collider's first child) where the
// collider says the wheel is.
#include <vector>

#include "platform/core/component.h"
#include "platform/physics/wheel_collider.h"

namespace bookar {

struct AxleInfo {
    static void describe(RecordBuilder<AxleInfo>& record);
    Ref<WheelCollider> leftWheel, rightWheel;
    bool motor = false;     // the axle is driven
    bool steering = false;  // the axle steers
};

class SimpleCarController : public Component {
public:
    static void describe(TypeBuilder<SimpleCarController>& type);

    std::vector<AxleInfo> axleInfos;
    float maxMotorTorque = 0;
    float maxSteeringAngle = 0;  // degrees

    void ApplyLocalPositionToVisuals(WheelCollider& collider);

    void onFixedStep() override;
};

}  // namespace bookar
