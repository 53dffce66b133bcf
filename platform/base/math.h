#pragma once
// Engine math: GLM types with the engine's conventions on top.
// The world is left-handed and Y-up; angles are in degrees; Euler angles are
// applied Z first, then X, then Y (roll, pitch, yaw). A positive turn about an
// upward axis is clockwise seen from above. GLM's quaternion formulas give
// exactly these turns when its coordinates are read as left-handed.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bookar {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;  // GLM stores w, x, y, z; scene files write x, y, z, w.
using Mat4 = glm::mat4;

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
