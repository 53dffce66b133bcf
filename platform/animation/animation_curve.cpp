/*
 * Gives a clip curve's value at a moment by finding the first key at or after that time and
 * blending linearly from the key before it.
 */
#include "platform/animation/animation_curve.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace bookar {

void AnimationKey::describe(RecordBuilder<AnimationKey>& record) {
    record.field("time", &AnimationKey::time).field("value", &AnimationKey::value);
}

void AnimationCurve::describe(RecordBuilder<AnimationCurve>& record) {
    record.field("path", &AnimationCurve::path)
        .field("property", &AnimationCurve::property)
        .field("keys", &AnimationCurve::keys);
}

Vec3 AnimationCurve::sample(float time) const {
    if (keys.empty()) return {0, 0, 0};
    if (time <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        // Of two keys at the same time, the first ends one stretch and the second starts the next:
        // with keys at 0, 1, 1 and 2, time 1 gives the second key's value, and 1.5 blends from the
        // third.
        const AnimationKey& after = keys[i];
        if (time > after.time) continue;
        const AnimationKey& before = keys[i - 1];
        const float span = after.time - before.time;
        return span > 0 ? glm::mix(before.value, after.value, (time - before.time) / span) : after.value;
    }
    return keys.back().value;
}

}  // namespace bookar
