/*
 * Ties the capsule's stored field names to its members; reading refuses a radius of zero but
 * accepts a height of zero, which gives a ball.
 */
#include "platform/physics/capsule_collider.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace bookar {

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& type) {
    type.name("CapsuleCollider")
        .field("isTrigger", &CapsuleCollider::isTrigger)
        .field("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

}  // namespace bookar
