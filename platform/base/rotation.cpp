#include "platform/base/rotation.h"

#include <cmath>

namespace bookar {

Quat angleAxis(float degrees, Vec3 axis) {
    const float lengthSquared = glm::dot(axis, axis);
    // A unit axis, such as the named ones, is used as it is: dividing by its
    // length of exactly 1 would change nothing.
    if (lengthSquared == 1) return glm::angleAxis(glm::radians(degrees), axis);
    if (lengthSquared == 0) return identityRotation();
    return glm::angleAxis(glm::radians(degrees), axis / std::sqrt(lengthSquared));
}

Quat fromEuler(Vec3 degrees) {
    return angleAxis(degrees.y, axis::up) * angleAxis(degrees.x, axis::right) *
           angleAxis(degrees.z, axis::forward);
}

namespace {
float wrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    // fmod of a tiny negative angle can round to exactly 360.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}
}  // namespace

Vec3 toEuler(Quat q) {
    // For R = Ry * Rx * Rz the middle row is (cos x sin z, cos x cos z, -sin x),
    // and the third column holds (sin y cos x, ., cos y cos x). Worked in
    // double, and x by atan2 rather than asin, so angles near 90 stay exact.
    glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(q)));  // m[column][row]
    double sinX = -m[2][1];
    double cosX = std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]);
    double x = std::atan2(sinX, cosX), y, z;
    if (cosX > 1e-6) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: yaw and roll share one axis; put it all in yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrapDegrees(static_cast<float>(glm::degrees(x))), wrapDegrees(static_cast<float>(glm::degrees(y))),
            wrapDegrees(static_cast<float>(glm::degrees(z)))};
}

Quat lookRotation(Vec3 forward, Vec3 upHint) {
    if (glm::length(forward) == 0) return identityRotation();
    Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(upHint, f);  // left-handed: right = up x forward
    if (glm::length(r) < 1e-6f) {
        // Up hint parallel to forward: pick any perpendicular right.
        r = glm::cross(std::abs(f.y) < 0.9f ? axis::up : axis::right, f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f);  // columns: the images of +X, +Y, +Z
    return glm::normalize(glm::quat_cast(basis));
}

}  // namespace bookar
