#include "country/country_components.h"

#include "platform/core/registry.h"

#include "country/CountryData.h"
#include "country/CountryDetection.h"

namespace bookar {

void registerCountryComponents(Registry& registry) {
    registry.add<CountryData>();
    registry.add<CountryDetection>();
}

}  // namespace bookar
