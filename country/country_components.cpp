/*
 * Adds the component types of the country folder to the registry the caller passes in, one call
 * per type, and keeps no state of its own.
 */
#include "country/country_components.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"

#include "country/CountryData.h"
#include "country/CountryDetection.h"
#include "country/DisplayCountry.h"
#include "country/LookAtCam.h"
#include "country/PlaceLocatorOnGlobe.h"

namespace bookar {

void registerCountryComponents(Registry& registry) {
    registry.add<CountryData>();
    registry.add<CountryDetection>();
    registry.add<DisplayCountry>();
    registry.add<PlaceLocatorOnGlobe>();
    registry.add<LookAtCam>();
}

}  // namespace bookar
