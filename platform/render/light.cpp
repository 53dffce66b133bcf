/*
 * Lists Light's fields for the type builder under their members' own names; a member added to
 * Light stays undescribed until it is listed here.
 */
#include "platform/render/light.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace bookar {

void Light::describe(TypeBuilder<Light>& type) {
    type.name("Light")
        .field("type", &Light::type)
        .field("range", &Light::range)
        .field("intensity", &Light::intensity)
        .field("color", &Light::color)
        .field("colorTemperature", &Light::colorTemperature)
        .field("cullingMask", &Light::cullingMask);
}

}  // namespace bookar
