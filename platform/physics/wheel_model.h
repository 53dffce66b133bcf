#pragma once
// The tyre and suspension of one wheel, as plain arithmetic over one physics
// step, so that the wheel collider and anything else that drives a wheel on a
// body (a benchmark on Bullet alone) share one model.
//
// Units: metres, seconds, kilograms, newtons, newton-metres; the spin is in
// radians per second, positive rolling forward.
//
// Suspension: a spring from full extension plus a damper on the compression
// speed, pushing only (a wheel never pulls the body down).
// Tyre: the slip of the contact patch is measured as a speed. The forward
// slip is the tread's speed minus the ground's speed along the wheel
// (spin × radius − forward speed, after the step's forces), the sideways slip
// the contact patch's speed across the wheel. The tyre asks for the force
// that would take either slip to zero within the step, for the share of the
// body it carries (load / 9.81) and, along a rolling wheel, the wheel's own
// inertia; it gets at most grip × load, split over the two directions as they
// asked (a friction circle). Below that limit the tyre holds; past it, as in
// a hard turn at speed, it slides and the slip grows. A brake that can stop
// the spin within the step locks the wheel, which then drags along the
// ground with at most the brake's torque / radius.
#include "platform/base/math.h"

namespace bookar {

struct WheelSpec {
    float radius = 0.5f;
    float mass = 20;                 // of the wheel alone, for its spin inertia
    float suspensionDistance = 0.3f;  // longest travel below the centre
    float spring = 35000;            // newtons per metre of compression
    float damper = 4500;             // newtons per metre per second
    float forwardGrip = 1;           // friction coefficients: force per unit of load
    float sidewaysGrip = 1;
    float inertia() const { return 0.5f * mass * radius * radius; }
};

// What the tyre gives the body in one step, along the wheel's ground axes.
struct TyreForce {
    float forward = 0, sideways = 0;  // newtons
    float forwardSlip = 0, sidewaysSlip = 0;  // metres per second
};

// The suspension's push for `compression` metres (0 at full extension),
// compressing at `compressionSpeed`.
float suspensionLoad(const WheelSpec& wheel, float compression, float compressionSpeed);

// One step of a wheel on the ground under `load` newtons, moving at
// `forwardSpeed` along and `sidewaysSpeed` across it: the tyre's force and
// the new `spin`, after the motor and brake torques.
TyreForce solveTyre(const WheelSpec& wheel, float& spin, float load, float forwardSpeed, float sidewaysSpeed,
                    float motorTorque, float brakeTorque, float seconds);

// One step of a wheel in the air: the motor and the brake alone.
void spinFree(const WheelSpec& wheel, float& spin, float motorTorque, float brakeTorque, float seconds);

}  // namespace bookar
