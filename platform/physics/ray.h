#pragma once
// A ray, and what a ray cast into the physics scene hits.
#include "platform/core/math.h"

namespace bookar {

class Collider;

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 point(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0, 0, 0};   // where the ray met the collider, in world space
    Vec3 normal{0, 0, 0};  // of the surface there, unit length
    float distance = 0;    // from the ray's origin
};

}  // namespace bookar
