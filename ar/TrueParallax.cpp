/*
 * Turns the difference between two successive tilt readings into a small shift of the object.
 * onStart chooses the sensor and takes the first reading, and onFrame compares each new reading
 * with the last and then keeps it for the next frame.
 */
#include "ar/TrueParallax.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/services/device_sensors.h"

namespace bookar {

namespace {
// Defined for a negative offset too, where the bounds cross.
float clampTo(float value, float low, float high) { return value < low ? low : value > high ? high : value; }
}  // namespace

void TrueParallax::describe(TypeBuilder<TrueParallax>& type) {
    type.name("TrueParallax").field("Speed", &TrueParallax::Speed).field("MaxOffset", &TrueParallax::MaxOffset);
}

Vec3 TrueParallax::tiltReading() const {
    const DeviceSensors& sensors = engine().system<DeviceSensors>();
    return IsGyroEnabled_ ? sensors.gravity : sensors.acceleration;
}

void TrueParallax::onStart() {
    DeviceSensors& sensors = engine().system<DeviceSensors>();
    if (UseGyroscope && sensors.hasGyroscope) {
        sensors.gyroscopeEnabled = true;
        IsGyroEnabled_ = true;
    }
    // Read after the sensor is chosen, so that the first frame compares two readings of the same
    // sensor.
    _lastAcceleration_ = tiltReading();
}

void TrueParallax::onFrame() {
    const DeviceOrientation orientation = engine().system<DeviceSensors>().orientation;
    // Both flags start false, so the first landscape orientation also resets; other orientations
    // leave the flags alone.
    if (!isLeft_ && orientation == DeviceOrientation::LandscapeLeft) {
        isLeft_ = true;
        isRight_ = false;
        transform().localPosition = {0, 0, 0};
    }
    if (!isRight_ && orientation == DeviceOrientation::LandscapeRight) {
        isRight_ = true;
        isLeft_ = false;
        transform().localPosition = {0, 0, 0};
    }
    const Vec3 a = tiltReading();
    const Vec3 d(Speed * (_lastAcceleration_.x - a.x), Speed * (_lastAcceleration_.y - a.y), 0);
    _lastAcceleration_ = a;
    const Vec3 p = transform().position();
    const Vec3 t = p + d;
    const Vec3 c(clampTo(t.x, p.x - MaxOffset.x, p.x + MaxOffset.x), clampTo(t.y, p.y - MaxOffset.y, p.y + MaxOffset.y),
                 t.z);
    // With Speed 2 and a tilt in x going from 0.1 to 0.4, the step of -0.6 is clamped to -0.5 and
    // the object moves by -0.2.
    transform().setPosition(p + (c - p) * 0.4f);
}

}  // namespace bookar
