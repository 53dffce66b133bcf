/*
 * Fills a table row through a chain of constructors, each handing the shared fields to the next
 * shorter one and adding its own.
 */
#include "country/CountryInfo.h"

#include <utility>

namespace bookar {

CountryInfo::CountryInfo(std::string newCountryCode, std::string newCountryName, std::string newContinentName)
    : countryCode(std::move(newCountryCode)),
      countryName(std::move(newCountryName)),
      continentName(std::move(newContinentName)) {}

CountryInfo::CountryInfo(std::string newCountryCode, std::string newCountryName, std::string newContinentName,
                         float newLng, float newLat)
    : CountryInfo(std::move(newCountryCode), std::move(newCountryName), std::move(newContinentName)) {
    // Set after the delegated constructor has run; rows built without a point keep 0, 0 from the
    // header.
    lng = newLng;
    lat = newLat;
}

CountryInfo::CountryInfo(std::string newCountryCode, std::string newCountryName, std::string newContinentName,
                         float newLng, float newLat, const std::vector<std::string>& newLanguages)
    : CountryInfo(std::move(newCountryCode), std::move(newCountryName), std::move(newContinentName), newLng, newLat) {
    // The list comes by const reference, so its strings are copied, while the names are moved.
    for (const std::string& language : newLanguages) languages.push_back(language);
}

}  // namespace bookar
