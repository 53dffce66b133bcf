#pragma once
// Engine math: GLM's vector types with the engine's records on top. The
// world is left-handed and Y-up; angles are in degrees. The quaternion and
// the matrix are named here and defined in rotation.h, with GLM's functions,
// which only the files that compute with them need.
#include <glm/ext/vector_float2.hpp>
#include <glm/ext/vector_float3.hpp>
#include <glm/ext/vector_float4.hpp>

#include "platform/base/math_fwd.h"

namespace bookar {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    bool operator==(const Color&) const = default;
};

// A screen rectangle in pixels: left, top, width, height.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// A half-line: where it starts and its unit direction.
struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 point(float distance) const { return origin + direction * distance; }
};

namespace axis {
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 forward{0, 0, 1};
}  // namespace axis

}  // namespace bookar
