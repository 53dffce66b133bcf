#include "host/app_components.h"

#include "analytics/analytics_components.h"
#include "shell/shell_components.h"

namespace bookar {

void registerAppComponents(Registry& registry) {
    registerShellComponents(registry);
    registerAnalyticsComponents(registry);
}

}  // namespace bookar
