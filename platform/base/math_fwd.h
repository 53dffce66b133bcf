#pragma once
// The names of the engine's math types, for headers that only pass them on
// or hold them by reference; math.h defines the vectors and the records,
// rotation.h the quaternion and the matrix.
#include <glm/fwd.hpp>

namespace bookar {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;  // GLM stores w, x, y, z; scene files write x, y, z, w.
using Mat4 = glm::mat4;

struct Color;
struct Rect;
struct Ray;

}  // namespace bookar
