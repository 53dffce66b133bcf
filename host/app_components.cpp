#include "host/app_components.h"

#include "shell/shell_components.h"
#include "solar/solar_components.h"

namespace bookar {

void registerAppComponents(Registry& registry) {
    registerShellComponents(registry);
    registerSolarComponents(registry);
}

}  // namespace bookar
