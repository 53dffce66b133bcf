#pragma once
// A capsule along one axis of its object: `height` from end to end, the
// rounded ends included (a height below twice the radius gives a ball).
#include <array>

#include "platform/base/fields_fwd.h"
#include "platform/physics/bounded.h"
#include "platform/physics/collider.h"

namespace bookar {

enum class CapsuleAxis { X, Y, Z };

template <>
struct EnumNames<CapsuleAxis> {
    static constexpr std::array names{"X", "Y", "Z"};
};

class CapsuleCollider : public Collider {
public:
    static void describe(TypeBuilder<CapsuleCollider>& type);
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    Bounded<float, AboveZero> radius = 0.5f;
    Bounded<float, NotNegative> height = 2.0f;
    CapsuleAxis direction = CapsuleAxis::Y;
};

}  // namespace bookar
