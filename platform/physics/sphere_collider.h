#pragma once
// A ball of `radius` about its centre. Under a scale that is not the same on
// every axis it takes the largest.
#include "platform/physics/bounded.h"
#include "platform/physics/collider.h"

namespace bookar {

class SphereCollider : public Collider {
public:
    static void describe(TypeBuilder<SphereCollider>& type);
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    Bounded<float, AboveZero> radius = 0.5f;
};

}  // namespace bookar
