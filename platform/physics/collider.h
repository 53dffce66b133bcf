#pragma once
// What the physics scene knows of an object's shape. A collider on an object
// with a rigid body, or below one, moves with that body; a collider without
// one is static and follows its transform. A trigger takes part in no
// collision: the physics reports what overlaps it instead (onTriggerEnter
// once, onTriggerStay on every step of the overlap, itself included) to the
// components of both objects, when at least one of the two colliders has a
// rigid body. Triggers and mesh colliders never join a body's shape; they
// follow their object.
#include "platform/base/math.h"
#include "platform/core/component.h"

namespace bookar {

class Rigidbody;
namespace physics_detail {
struct ColliderEntry;
}

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{0, 0, 0};  // offset of the shape in its object's own coordinates

    ColliderShape shape() const { return shape_; }
    // The rigid body on its object or the nearest one above that takes part
    // in the physics; null for a static collider.
    Rigidbody* attachedRigidbody() const;

    void onEnable() override;
    void onDisable() override;

protected:
    explicit Collider(ColliderShape shape) : shape_(shape) {}

private:
    friend class Physics;
    ColliderShape shape_;
    physics_detail::ColliderEntry* entry_ = nullptr;  // while it takes part
};

}  // namespace bookar
