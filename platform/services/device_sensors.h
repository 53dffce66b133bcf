#pragma once
// The device's motion sensors and its orientation, as components read them
// (`engine().system<DeviceSensors>()`). On the desktop the host sets them:
// whether there is a gyroscope (`--no-gyroscope`), and the tilt and the
// orientation from the input timeline, which stay until the next change.
// Vectors are in device axes (x right, y up the screen, z out of the screen)
// and in units of standard gravity.
#include <array>
#include <optional>
#include <string_view>

#include "platform/base/math.h"
#include "platform/base/system.h"

namespace bookar {

enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

// "portrait", "portraitUpsideDown", "landscapeLeft", "landscapeRight", "faceUp", "faceDown".
std::optional<DeviceOrientation> deviceOrientationNamed(std::string_view name);

class DeviceSensors : public System {
public:
    bool hasGyroscope = true;
    // Switched on by the app; the gravity vector is what it then reads.
    bool gyroscopeEnabled = false;
    // The device lies face up, as over a book on a table.
    Vec3 gravity{0, 0, -1};
    Vec3 acceleration{0, 0, -1};
    DeviceOrientation orientation = DeviceOrientation::Portrait;

    // A device at rest feels gravity alone: both sensors read the tilt.
    void setTilt(Vec3 tilt) { gravity = acceleration = tilt; }
    // The sensors have no work of their own in the frame.
    void run(Phase) override {}
};

}  // namespace bookar
