#pragma once
// Rotations and matrices in full: GLM's quaternion and matrix types with its
// functions over them and over vectors, and the engine's rotations on top.
// Euler angles are applied Z first, then X, then Y (roll, pitch, yaw). A
// positive turn about an upward axis is clockwise seen from above. GLM's
// quaternion formulas give exactly these turns when its coordinates are read
// as left-handed.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/base/math.h"

namespace bookar {

inline Quat identityRotation() { return Quat(1, 0, 0, 0); }

// Rotation of `degrees` about `axis` (need not be normalised).
Quat angleAxis(float degrees, Vec3 axis);

// Rotation from Euler angles in degrees, applied Z, then X, then Y.
Quat fromEuler(Vec3 degrees);

// Euler angles in degrees, each in [0, 360), that fromEuler turns back into q.
Vec3 toEuler(Quat q);

// Rotation that turns +Z to `forward` with +Y as close to `upHint` as possible.
// A zero forward gives the identity.
Quat lookRotation(Vec3 forward, Vec3 upHint = axis::up);

}  // namespace bookar
