#pragma once
// Couples the suspension of the two wheels of an axle: each physics step the
// difference of their travels pushes the more compressed side up and the
// other down, so the body rolls less in a turn.
#include "platform/core/component.h"
#include "platform/physics/wheel_collider.h"

namespace bookar {

class AntiRollBarC : public Component {
public:
    static void describe(TypeBuilder<AntiRollBarC>& type);

    Ref<WheelCollider> WheelL, WheelR;
    float AntiRoll = 5000;  // newtons per unit of travel difference

    void onFixedStep() override;
};

}  // namespace bookar
