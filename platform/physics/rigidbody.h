#pragma once
// A rigid body: makes its object, with the colliders on it and below it
// (triggers and mesh colliders aside), one body of the simulation.
//
// A dynamic body is moved by the simulation, which writes its pose back to
// the transform and its `velocity` after each step; a transform or velocity
// set in code is taken at the next step. A kinematic body follows its
// transform and pushes dynamic ones; forces do not move it.
#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/physics/bounded.h"

namespace bookar {

namespace physics_detail {
struct BodyEntry;
}

class Rigidbody : public Component {
public:
    static void describe(TypeBuilder<Rigidbody>& type);

    Bounded<float, NotNegative> mass = 1.0f;  // zero is taken as a very light body
    // Parts of the velocity lost per second (0: none; 1 / step or more stops it each step).
    Bounded<float, NotNegative> drag = 0.0f;
    Bounded<float, NotNegative> angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    Vec3 centerOfMass{0, 0, 0};  // in the object's own coordinates
    Vec3 velocity{0, 0, 0};      // world units per second
    // Radians per second about world axes, written back after each step (read only).
    Vec3 angularVelocity{0, 0, 0};

    // Forces in newtons, applied over the next physics step.
    void addForce(Vec3 force);
    void addForceAtPosition(Vec3 force, Vec3 worldPoint);
    Vec3 worldCenterOfMass() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class Physics;
    Vec3 force_{0, 0, 0}, torque_{0, 0, 0};  // gathered until the next step
    physics_detail::BodyEntry* entry_ = nullptr;  // while it takes part
};

}  // namespace bookar
