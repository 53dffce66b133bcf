#include "platform/render/light.h"

#include "platform/core/engine.h"

namespace bookar {

void Light::describe(TypeBuilder<Light>& type) {
    type.name("Light")
        .field("intensity", &Light::intensity)
        .field("color", &Light::color)
        .field("cullingMask", &Light::cullingMask);
}

}  // namespace bookar
