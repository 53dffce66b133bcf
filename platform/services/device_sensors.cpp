/*
 * Finds a device orientation by its name in a fixed table.
 */
#include "platform/services/device_sensors.h"

namespace bookar {

std::optional<DeviceOrientation> deviceOrientationNamed(std::string_view name) {
    struct Named {
        std::string_view name;
        DeviceOrientation orientation;
    };
    constexpr Named names[] = {
        {"portrait", DeviceOrientation::Portrait},
        {"portraitUpsideDown", DeviceOrientation::PortraitUpsideDown},
        {"landscapeLeft", DeviceOrientation::LandscapeLeft},
        {"landscapeRight", DeviceOrientation::LandscapeRight},
        {"faceUp", DeviceOrientation::FaceUp},
        {"faceDown", DeviceOrientation::FaceDown},
    };
    // The match is exact and case-sensitive, so "Portrait" or an empty name gives nullopt. Unknown
    // has no entry, so no name yields it.
    for (const Named& named : names)
        if (named.name == name) return named.orientation;
    return std::nullopt;
}

}  // namespace bookar
