#pragma once
// A scene light: its intensity and colour, and the layers it lights.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/layer_mask.h"

namespace bookar {

class Light : public Component {
public:
    static void describe(TypeBuilder<Light>& type);
    float intensity = 1;
    Color color{1, 1, 1, 1};
    LayerMask cullingMask;
};

}  // namespace bookar
