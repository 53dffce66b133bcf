#include "host/app_components.h"

#include "country/country_components.h"
#include "shell/shell_components.h"

namespace bookar {

void registerAppComponents(Registry& registry) {
    registerShellComponents(registry);
    registerCountryComponents(registry);
}

}  // namespace bookar
