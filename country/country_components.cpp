#include "country/country_components.h"

#include "country/CountryData.h"

namespace bookar {

void registerCountryComponents(Registry& registry) {
    registry.add<CountryData>();
}

}  // namespace bookar
