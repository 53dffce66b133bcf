/*
 * Gathers the registration of the app's component types in one call: the same registry is handed
 * to each folder's own function in turn, the country folder's among them. A new folder of
 * components needs its include and its call added here.
 */
#include "host/app_components.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"

#include "analytics/analytics_components.h"
#include "ar/ar_components.h"
#include "country/country_components.h"
#include "probe/probe_components.h"
#include "share/share_components.h"
#include "shell/shell_components.h"
#include "solar/solar_components.h"
#include "touch/touch_components.h"
#include "vehicle/vehicle_components.h"

namespace bookar {

void registerAppComponents(Registry& registry) {
    registerShellComponents(registry);
    registerArComponents(registry);
    registerCountryComponents(registry);
    registerAnalyticsComponents(registry);
    registerSolarComponents(registry);
    registerTouchComponents(registry);
    registerProbeComponents(registry);
    registerShareComponents(registry);
    registerVehicleComponents(registry);
}

}  // namespace bookar
