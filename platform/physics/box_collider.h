#pragma once
// A box of `size` (whole edge lengths, in its object's own units) about its centre.
#include "platform/physics/bounded.h"
#include "platform/physics/collider.h"

namespace bookar {

class BoxCollider : public Collider {
public:
    static void describe(TypeBuilder<BoxCollider>& type);
    BoxCollider() : Collider(ColliderShape::Box) {}
    Bounded<Vec3, AboveZero> size = Vec3(1, 1, 1);
};

}  // namespace bookar
