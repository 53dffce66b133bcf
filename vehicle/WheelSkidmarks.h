#pragma once
// On a wheel collider: while the tyre slides sideways past `startSlipValue`
// it lays a trail of marks into the scene's Skidmarks, one section per
// physics step, and plays its skid sound at a pitch that follows the slip.
#include "platform/core/component.h"
#include "platform/physics/wheel_collider.h"
#include "vehicle/Skidmarks.h"

namespace bookar {

class WheelSkidmarks : public Component {
public:
    static void describe(TypeBuilder<WheelSkidmarks>& type);

    Ref<GameObject> skidCaller;  // the car body
    float startSlipValue = 6.5f;
    float wheelSlipAmount = 0;   // output: |sideways slip| of the last step

    int lastSkidmark() const { return lastSkidmark_; }

    void onStart() override;
    void onFixedStep() override;

private:
    Ref<Skidmarks> skidmarks_;
    Ref<WheelCollider> wheel_col_;
    int lastSkidmark_ = -1;
};

}  // namespace bookar
