#pragma once
// A wheel under the rigid body on its object or above: a ray cast down
// along the object's up axis from its centre finds the ground, a spring and
// damper carry the body there, and a tyre (wheel_model.h) pushes the body at
// the contact point. It steps in each physics step, before the simulation.
//
// The wheel hangs from `center` (object coordinates) at most
// `suspensionDistance` down; its tread is `radius` below where it hangs. It
// takes part in no collision itself, and its ray passes through the colliders
// of its own body. Torques are in newton-metres, the steer angle in degrees
// about the object's up axis (positive turns right), the rate in
// revolutions per minute.
#include <vector>

#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/physics/bounded.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigidbody.h"

namespace bookar {

class Collider;

// Where the tyre meets the ground, as of the last physics step.
struct WheelHit {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    Vec3 forwardDir{0, 0, 0}, sidewaysDir{0, 0, 0};  // the tyre's ground axes
    float force = 0;         // the suspension's push, newtons
    float forwardSlip = 0;   // tread speed minus ground speed along the wheel, m/s
    float sidewaysSlip = 0;  // speed of the contact patch across the wheel, m/s
    Collider* collider = nullptr;
};

class WheelCollider : public Component {
public:
    static void describe(TypeBuilder<WheelCollider>& type);

    Vec3 center{0, 0, 0};
    Bounded<float, AboveZero> radius = 0.5f;
    Bounded<float, NotNegative> suspensionDistance = 0.3f;
    Bounded<float, NotNegative> spring = 35000;
    Bounded<float, NotNegative> damper = 4500;
    Bounded<float, AboveZero> mass = 20;
    Bounded<float, NotNegative> forwardGrip = 1;
    Bounded<float, NotNegative> sidewaysGrip = 1;

    // Set by the driving code; taken in each step.
    float motorTorque = 0;
    float brakeTorque = 0;
    float steerAngle = 0;

    float rpm() const;
    bool isGrounded() const { return grounded_; }
    // The contact of the last step; in the air false, with `hit` all zero.
    bool getGroundHit(WheelHit& hit) const;
    // The wheel's centre where the suspension holds it, and its rotation:
    // the object's, steered about its up axis, then spun about the steered X.
    void getWorldPose(Vec3& position, Quat& rotation) const;
    // Where the wheel hangs, from its centre, in metres along -up.
    float suspensionLength() const { return hanging_; }

    void onFixedStep() override;

private:
    Rigidbody* body();
    Ref<Rigidbody> body_;
    std::vector<RaycastHit> hits_;
    WheelHit hit_;
    bool grounded_ = false;
    float spin_ = 0;        // radians per second
    float spinAngle_ = 0;   // degrees, kept within a turn
    float hanging_ = 0.3f;
};

}  // namespace bookar
