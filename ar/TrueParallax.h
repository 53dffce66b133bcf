#pragma once
// A parallax layer: each frame the object moves against the change of the
// device's tilt since the last frame, by `Speed` world units per unit of tilt
// along world x and y. One frame's target step is clamped to `MaxOffset`
// around the current position and the object goes 0.4 of the way there. The
// tilt is the gyroscope's gravity vector when the device has a gyroscope and
// `UseGyroscope` is set, else the accelerometer's reading. The first time the
// device is seen in a landscape orientation, and each time it turns to the
// other one, the object goes back to its parent's origin.
#include "platform/base/math.h"
#include "platform/core/component.h"

namespace bookar {

class TrueParallax : public Component {
public:
    static void describe(TypeBuilder<TrueParallax>& type);
    float Speed = 0;
    Vec3 MaxOffset{0.5f, 0.5f, 0};
    // Shared by every parallax layer.
    static inline bool UseGyroscope = true;

    bool IsGyroEnabled() const { return IsGyroEnabled_; }

    void onStart() override;
    void onFrame() override;

private:
    Vec3 tiltReading() const;
    bool IsGyroEnabled_ = false;
    Vec3 _lastAcceleration_{0, 0, 0};
    bool isLeft_ = false, isRight_ = false;
};

}  // namespace bookar
