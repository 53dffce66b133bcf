#pragma once
// The car model that drives four wheel colliders from four inputs: an engine
// with a torque curve through an automatic five-speed gearbox to all four
// wheels, foot brakes that turn into reverse at a standstill, and a hand
// brake on the rear wheels. Nothing moves while it is disabled.
#include <vector>

#include "platform/core/component.h"
#include "platform/physics/wheel_collider.h"

namespace bookar {

class CarController : public Component {
public:
    static void describe(TypeBuilder<CarController>& type);

    Ref<WheelCollider> frontLeft, frontRight, rearLeft, rearRight;
    float maxSteerAngle = 25;            // degrees
    float engineTorque = 400;            // newton-metres at the peak of the curve
    float idleRPM = 900, maxRPM = 6500;  // the rev limiter cuts the torque above maxRPM
    float upshiftRPM = 5200, downshiftRPM = 2400;
    std::vector<float> gearRatios{3.2f, 2.1f, 1.5f, 1.15f, 0.9f};
    float finalDrive = 3.4f;
    float reverseTorque = 600;      // newton-metres over all wheels
    float brakeTorque = 3000;       // newton-metres per wheel at full foot brake
    float handbrakeTorque = 8000;   // per rear wheel

    // Steering, acceleration, foot brake and hand brake, each in -1 ... 1 (a
    // negative acceleration counts as none; a negative foot brake brakes).
    void Move(float steering, float accel, float footbrake, float handbrake);

    int gear() const { return gear_; }
    float revs() const { return revs_; }

    void onDisable() override;

private:
    // The engine's torque for `rpm`, as a share of the peak.
    float torqueShare(float rpm) const;
    int gear_ = 0;
    float revs_ = 0;
};

}  // namespace bookar
