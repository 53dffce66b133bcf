#pragma once
// What a clip moves: one curve per animated property of an object at or
// below the animated one, as keys over the clip's time, linear between keys.
#include <array>
#include <string>
#include <vector>

#include "platform/base/fields_fwd.h"
#include "platform/base/math.h"

namespace bookar {

// The local transform value a curve sets; "euler" is the rotation as Euler
// angles in degrees.
enum class AnimatedProperty { Position, Euler, Scale };

template <>
struct EnumNames<AnimatedProperty> {
    static constexpr std::array names{"position", "euler", "scale"};
};

struct AnimationKey {
    float time = 0;  // seconds from the clip's start
    Vec3 value{0, 0, 0};
    static void describe(RecordBuilder<AnimationKey>& record);
};

struct AnimationCurve {
    std::string path;  // names below the animated object joined by '/'; empty for itself
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<AnimationKey> keys;  // in time order
    static void describe(RecordBuilder<AnimationCurve>& record);

    // The value at `time`: the first key's before it, the last key's after
    // the end. A curve without keys gives (0, 0, 0).
    Vec3 sample(float time) const;
};

}  // namespace bookar
