/*
 * Describes the sphere's fields to the type registry by name; the trigger flag and centre come
 * from the Collider base.
 */
#include "platform/physics/sphere_collider.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace bookar {

void SphereCollider::describe(TypeBuilder<SphereCollider>& type) {
    type.name("SphereCollider")
        .field("isTrigger", &SphereCollider::isTrigger)
        .field("center", &SphereCollider::center)
        .field("radius", &SphereCollider::radius);
}

}  // namespace bookar
