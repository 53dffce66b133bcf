#include "solar/solar_components.h"

#include "platform/core/registry.h"
#include "solar/solarSystemController.h"

namespace bookar {

void registerSolarComponents(Registry& registry) { registry.add<solarSystemController>(); }

}  // namespace bookar
