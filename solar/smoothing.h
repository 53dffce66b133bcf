#pragma once
// The two easing steps of the focus glide.
#include "platform/base/math.h"

namespace bookar {

// One step of a critically damped spring from `current` toward `target`
// with no speed limit; `velocity` is carried from step to step. A step that
// would pass the target stops on it with zero velocity.
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime);

// Hermite blend from `from` to `to`, with t clamped to 0..1.
float smoothStep(float from, float to, float t);

}  // namespace bookar
