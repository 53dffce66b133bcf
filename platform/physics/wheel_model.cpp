#include "platform/physics/wheel_model.h"

#include <algorithm>
#include <cmath>

namespace bookar {

namespace {

constexpr float standardGravity = 9.81f;
// The share of a slip the tyre takes away in one step where it moves the
// body: below 1, so that four wheels on one body, each solving as if alone,
// do not overshoot together. A rolling wheel's tread mostly moves the wheel's
// own spin, which only this wheel touches, so all of that slip is taken.
constexpr float bodySlipTaken = 0.5f;

// A brake slows the spin towards zero and never turns it round.
void applyBrake(const WheelSpec& wheel, float& spin, float brakeTorque, float seconds) {
    const float slowing = std::max(0.0f, brakeTorque) * seconds / wheel.inertia();
    spin = spin > 0 ? std::max(0.0f, spin - slowing) : std::min(0.0f, spin + slowing);
}

}  // namespace

float suspensionLoad(const WheelSpec& wheel, float compression, float compressionSpeed) {
    return std::max(0.0f, wheel.spring * compression + wheel.damper * compressionSpeed);
}

TyreForce solveTyre(const WheelSpec& wheel, float& spin, float load, float forwardSpeed, float sidewaysSpeed,
                    float motorTorque, float brakeTorque, float seconds) {
    TyreForce out;
    out.sidewaysSlip = sidewaysSpeed;
    if (load <= 0 || seconds <= 0) {
        spinFree(wheel, spin, motorTorque, brakeTorque, seconds);
        out.forwardSlip = spin * wheel.radius - forwardSpeed;
        return out;
    }
    const float inertia = wheel.inertia();
    spin += motorTorque * seconds / inertia;
    // A brake strong enough to stop the spin within the step holds the wheel:
    // the tread then drags the body's share alone, as far as the brake holds.
    const float holding = std::max(0.0f, brakeTorque) * seconds / inertia;
    const bool locked = holding > 0 && std::abs(spin) <= holding;
    const float carried = load / standardGravity;
    float alongMass = carried, alongTaken = bodySlipTaken;
    if (locked) {
        spin = 0;
    } else {
        applyBrake(wheel, spin, brakeTorque, seconds);
        alongMass = 1.0f / (1.0f / carried + wheel.radius * wheel.radius / inertia);
        alongTaken = 1;
    }
    Vec2 asked{(spin * wheel.radius - forwardSpeed) * alongMass * alongTaken / seconds,
               -sidewaysSpeed * carried * bodySlipTaken / seconds};
    if (locked) asked.x = std::clamp(asked.x, -brakeTorque / wheel.radius, brakeTorque / wheel.radius);
    // Friction circle (an ellipse with unequal grips).
    const Vec2 limit{wheel.forwardGrip * load, wheel.sidewaysGrip * load};
    const Vec2 share{limit.x > 0 ? asked.x / limit.x : 0, limit.y > 0 ? asked.y / limit.y : 0};
    const float used = std::sqrt(share.x * share.x + share.y * share.y);
    if (used > 1) asked /= used;
    out.forward = asked.x;
    out.sideways = asked.y;
    // The ground pushes the tread back as much as the tread pushes the ground.
    if (!locked) spin -= out.forward * wheel.radius * seconds / inertia;
    out.forwardSlip = spin * wheel.radius - forwardSpeed;
    return out;
}

void spinFree(const WheelSpec& wheel, float& spin, float motorTorque, float brakeTorque, float seconds) {
    spin += motorTorque * seconds / wheel.inertia();
    applyBrake(wheel, spin, brakeTorque, seconds);
}

}  // namespace bookar
