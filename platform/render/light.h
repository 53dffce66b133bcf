#pragma once
// A scene light: its kind, intensity and colour, and the layers it lights.
// A directional light shines along its object's forward axis from afar; a
// point light shines from its object's position and fades out to nothing at
// its range. The colour temperature (kelvin) is the one a camera's light
// estimate reports for the room, set by the components that follow it.
#include "platform/base/layer_mask.h"
#include "platform/base/math.h"
#include "platform/core/component.h"

namespace bookar {

enum class LightType { Directional, Point };

template <>
struct EnumNames<LightType> {
    static constexpr std::array names{"Directional", "Point"};
};

class Light : public Component {
public:
    static void describe(TypeBuilder<Light>& type);
    LightType type = LightType::Point;
    float range = 10;  // metres, for a point light
    float intensity = 1;
    Color color{1, 1, 1, 1};
    float colorTemperature = 6570;  // kelvin; 6570 is neutral white
    LayerMask cullingMask;
};

}  // namespace bookar
