/*
 * Gathers forces and torques between physics steps and enters the body in the Physics system while
 * it is enabled.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/physics/physics.h"

namespace bookar {

void Rigidbody::describe(TypeBuilder<Rigidbody>& type) {
    type.name("Rigidbody")
        .field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("centerOfMass", &Rigidbody::centerOfMass)
        .field("velocity", &Rigidbody::velocity);
}

void Rigidbody::addForce(Vec3 force) { force_ += force; }

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 worldPoint) {
    force_ += force;
    // The lever arm starts at the centre of mass: 10 N along +Z, applied 2 units along +X from it,
    // adds a torque of (0, -20, 0). A force through the centre adds none.
    torque_ += glm::cross(worldPoint - worldCenterOfMass(), force);
}

Vec3 Rigidbody::worldCenterOfMass() const { return transform().transformPoint(centerOfMass); }

void Rigidbody::onEnable() { engine().system<Physics>().add(*this); }

void Rigidbody::onDisable() { engine().system<Physics>().remove(*this); }

}  // namespace bookar
