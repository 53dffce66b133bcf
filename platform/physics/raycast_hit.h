#pragma once
// What a ray cast into the physics scene hits.
#include "platform/base/math.h"

namespace bookar {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0, 0, 0};   // where the ray met the collider, in world space
    Vec3 normal{0, 0, 0};  // of the surface there, unit length
    float distance = 0;    // from the ray's origin
};

}  // namespace bookar
