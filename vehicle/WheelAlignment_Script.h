#pragma once
// Keeps a visible wheel on the ground under its wheel collider, each frame:
// where a ray down from the collider's centre meets the ground (or hanging at
// full suspension travel), steered with the collider and spun by its rate;
// while the tyre slides, a copy of `SlipPrefab` (if set) appears at the
// contact point each frame.
#include "platform/core/component.h"
#include "platform/physics/wheel_collider.h"

namespace bookar {

class WheelAlignment_Script : public Component {
public:
    static void describe(TypeBuilder<WheelAlignment_Script>& type);

    Ref<WheelCollider> CorrespondingCollider;
    Ref<GameObject> SlipPrefab;  // optional; its copies live as long as it makes them

    float rotationValue() const { return RotationValue_; }

    void onFrame() override;

private:
    float RotationValue_ = 0;  // accumulated spin, degrees
};

}  // namespace bookar
