#pragma once
// A front-wheel-drive car with an automatic gearbox: throttle and steering
// from the keyboard axes (isEditor) or the two thumb sticks, the engine's
// revs from the front wheels, its sound's pitch from the revs, and air drag
// that is high with no finger on the screen, so the car stops quickly.
#include <vector>

#include "platform/core/component.h"
#include "platform/physics/wheel_collider.h"
#include "touch/ZenuJoystickNew.h"

namespace bookar {

class PlayerCar_Script : public Component {
public:
    static void describe(TypeBuilder<PlayerCar_Script>& type);

    bool isEditor = true;
    Ref<WheelCollider> FrontLeftWheel, FrontRightWheel;
    std::vector<float> GearRatio;
    int CurrentGear = 0;
    float EngineTorque = 600;
    float MaxEngineRPM = 3000;
    float MinEngineRPM = 1000;

    // Up- and downshift searches on the left front wheel's rate, with this
    // frame's revs.
    void ShiftGears();

    float engineRPM() const { return EngineRPM_; }
    int appropriateGear() const { return AppropriateGear_; }

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

private:
    Ref<ZenuJoystickNew> ControllerLeft_, ControllerRight_;
    int AppropriateGear_ = 0;
    float EngineRPM_ = 0;
};

}  // namespace bookar
