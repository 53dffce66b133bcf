#include "host/app_components.h"

#include "platform/core/registry.h"

#include "ar/ar_components.h"
#include "country/country_components.h"
#include "analytics/analytics_components.h"
#include "shell/shell_components.h"
#include "solar/solar_components.h"

namespace bookar {

void registerAppComponents(Registry& registry) {
    registerShellComponents(registry);
    registerArComponents(registry);
    registerCountryComponents(registry);
    registerAnalyticsComponents(registry);
    registerSolarComponents(registry);
}

}  // namespace bookar
