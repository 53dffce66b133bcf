/*
 * Enters the collider into the physics scene while it is enabled, and finds the body that carries
 * it.
 */
#include "platform/physics/collider.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace bookar {

// A disabled body is passed over, so one further up may be the answer.
Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        for (Rigidbody* body : t->gameObject().getComponents<Rigidbody>())
            if (body->isActiveAndEnabled()) return body;
    return nullptr;
}

void Collider::onEnable() { engine().system<Physics>().add(*this); }

void Collider::onDisable() { engine().system<Physics>().remove(*this); }

}  // namespace bookar
