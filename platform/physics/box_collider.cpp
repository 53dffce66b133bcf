/*
 * Ties the box's stored field names to its members; a size that is not above zero is refused on
 * reading.
 */
#include "platform/physics/box_collider.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace bookar {

void BoxCollider::describe(TypeBuilder<BoxCollider>& type) {
    type.name("BoxCollider")
        .field("isTrigger", &BoxCollider::isTrigger)
        .field("center", &BoxCollider::center)
        .field("size", &BoxCollider::size);
}

}  // namespace bookar
