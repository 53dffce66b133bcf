#include "solar/solar_components.h"

#include "platform/registry.h"
#include "solar/solarSystemController.h"

namespace bookar {

void registerSolarComponents(Registry& registry) { registry.add<solarSystemController>(); }

}  // namespace bookar
