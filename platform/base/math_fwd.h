#pragma once
// The names of the engine's math types, for headers that only pass them on
// or hold them by reference; math.h defines the vectors and the records,
// rotation.h the quaternion and the matrix. GLM's declarations of its
// templates are enough to name them (its header of all names is four times
// the size).
#include <glm/detail/qualifier.hpp>

namespace bookar {

using Vec2 = glm::vec<2, float, glm::defaultp>;
using Vec3 = glm::vec<3, float, glm::defaultp>;
using Vec4 = glm::vec<4, float, glm::defaultp>;
using Quat = glm::qua<float, glm::defaultp>;  // GLM stores w, x, y, z; scene files write x, y, z, w.
using Mat4 = glm::mat<4, 4, float, glm::defaultp>;

struct Color;
struct Rect;
struct Ray;

}  // namespace bookar
