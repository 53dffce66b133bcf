/*
 * Supplies stateless easing arithmetic; the caller keeps the velocity between steps.
 */
#include "solar/smoothing.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace bookar {

Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime) {
    // The floor keeps the division below finite when the smoothing time has reached 0.
    const float t = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / t;
    const float x = omega * deltaTime;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vec3 change = current - target;
    const Vec3 m = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * m) * e;
    Vec3 result = target + (change + m) * e;
    // The target lies between where the step began and where it ended.
    if (glm::dot(target - current, result - target) > 0) {
        result = target;
        velocity = (result - target) / deltaTime;
    }
    return result;
}

float smoothStep(float from, float to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // t = 0.14 gives 0.0196 * 2.72, about 0.053.
    const float u = t * t * (3.0f - 2.0f * t);
    return to * u + from * (1.0f - u);
}

}  // namespace bookar
