/*
 * Runs the car once per frame in a fixed order: drag from the fingers on the screen, revs from the
 * front wheels and the current gear, a gear change from those revs, the sound's pitch, then torque
 * and steering for both front wheels. CurrentGear links the steps, as it scales the revs before
 * the shift and the torque after it. The sticks are looked up by object name when the component is
 * created.
 */
#include "vehicle/PlayerCar_Script.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/input.h"

namespace bookar {

void PlayerCar_Script::describe(TypeBuilder<PlayerCar_Script>& type) {
    type.name("PlayerCar_Script")
        .field("isEditor", &PlayerCar_Script::isEditor)
        .field("FrontLeftWheel", &PlayerCar_Script::FrontLeftWheel)
        .field("FrontRightWheel", &PlayerCar_Script::FrontRightWheel)
        .field("GearRatio", &PlayerCar_Script::GearRatio)
        .field("CurrentGear", &PlayerCar_Script::CurrentGear)
        .field("EngineTorque", &PlayerCar_Script::EngineTorque)
        .field("MaxEngineRPM", &PlayerCar_Script::MaxEngineRPM)
        .field("MinEngineRPM", &PlayerCar_Script::MinEngineRPM);
}

namespace {

// Gives null both when no object has that name and when the object has no stick on it.
ZenuJoystickNew* stickOn(Engine& engine, std::string_view objectName) {
    GameObject* object = engine.find(objectName);
    return object ? object->getComponent<ZenuJoystickNew>() : nullptr;
}

}  // namespace

void PlayerCar_Script::onCreate() {
    ControllerLeft_ = stickOn(engine(), "LeftJoystick");
    ControllerRight_ = stickOn(engine(), "RightJoystick");
}

// A centre of mass set low makes the car harder to tip over in a turn.
void PlayerCar_Script::onStart() { Ref<Rigidbody>(getComponent<Rigidbody>())->centerOfMass = {0, -1.5f, 0}; }

void PlayerCar_Script::onFrame() {
    Rigidbody& body = *Ref<Rigidbody>(getComponent<Rigidbody>());
    int fingers = 0;
    // Touches that end in this frame can still be in the list, so they are left out and the drag
    // rises as soon as the last finger lifts.
    for (const Touch& touch : engine().input.touches())
        if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled) ++fingers;
    // While a finger is down the drag grows with speed: a speed of 25 gives 0.1, against 3 with no
    // finger.
    body.drag = fingers > 0 ? glm::length(body.velocity) / 250 : 3.0f;

    // .at(): a gear outside the scene's ratios is an error on the log, not a stray read.
    EngineRPM_ = (FrontLeftWheel->rpm() + FrontRightWheel->rpm()) * 0.5f * GearRatio.at(static_cast<size_t>(CurrentGear));
    // Must come after the revs are set, because the shift compares them with the limits.
    ShiftGears();

    if (AudioSource* sound = getComponent<AudioSource>())
        sound->pitch = std::min(std::abs(EngineRPM_ / MaxEngineRPM) + 1, 2.0f);

    float throttle = 0, steer = 0;
    if (isEditor) {
        throttle = engine().input.getAxis("Vertical");
        steer = engine().input.getAxis("Horizontal");
    } else {
        // Only this branch uses the sticks, so a scene without them needs isEditor on.
        throttle = ControllerLeft_->position.y;
        steer = ControllerRight_->position.x;
    }
    // CurrentGear is read again here because ShiftGears may have changed it.
    const float torque = EngineTorque / GearRatio.at(static_cast<size_t>(CurrentGear)) * throttle;
    FrontLeftWheel->motorTorque = FrontRightWheel->motorTorque = torque;
    FrontLeftWheel->steerAngle = FrontRightWheel->steerAngle = steer * 10;
}

// The search may skip gears. With ratios 4, 2.5 and 1.5, limits 1000 and 3000 and both wheels at
// 900, first gear gives 3600, so the upshift takes index 1 (2250). At 300 in the last gear the
// revs are 450, and the downshift passes 450 and 750 and takes index 0 (1200). When no ratio fits,
// the gear stays as it is.
void PlayerCar_Script::ShiftGears() {
    const float rate = FrontLeftWheel->rpm();
    const int gears = static_cast<int>(GearRatio.size());
    if (EngineRPM_ >= MaxEngineRPM) {
        AppropriateGear_ = CurrentGear;
        for (int i = 0; i < gears; ++i)
            if (rate * GearRatio[static_cast<size_t>(i)] < MaxEngineRPM) {
                AppropriateGear_ = i;
                break;
            }
        CurrentGear = AppropriateGear_;
    }
    if (EngineRPM_ <= MinEngineRPM) {
        AppropriateGear_ = CurrentGear;
        for (int i = gears - 1; i >= 0; --i)
            if (rate * GearRatio[static_cast<size_t>(i)] > MinEngineRPM) {
                AppropriateGear_ = i;
                break;
            }
        CurrentGear = AppropriateGear_;
    }
}

}  // namespace bookar
