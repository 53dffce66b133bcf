#pragma once
// Feeds the two thumb sticks into the car controller on the same object (left
// stick: throttle and brake, right stick: steering) while that controller is
// enabled, and spins two visual wheels with a sound while the throttle is off
// its rest.
#include "platform/core/component.h"
#include "touch/ZenuJoystickNew.h"
#include "vehicle/CarController.h"

namespace bookar {

class CarUserControl : public Component {
public:
    static void describe(TypeBuilder<CarUserControl>& type);

    Ref<ZenuJoystickNew> left, right;
    Ref<GameObject> leftWheel, rightWheel;
    float speed = 0;  // degrees per second of the visual wheels

    void onCreate() override;
    void onFrame() override;
    void onFixedStep() override;

private:
    Ref<CarController> m_Car_;
};

}  // namespace bookar
