#pragma once
// One row of the country table.
#include <string>
#include <vector>

namespace bookar {

class CountryInfo {
public:
    CountryInfo(std::string newCountryCode, std::string newCountryName, std::string newContinentName);
    CountryInfo(std::string newCountryCode, std::string newCountryName, std::string newContinentName,
                float newLng, float newLat);
    CountryInfo(std::string newCountryCode, std::string newCountryName, std::string newContinentName,
                float newLng, float newLat, const std::vector<std::string>& newLanguages);

    std::string countryCode;    // two upper-case letters, or "XX" for no country
    std::string countryName;    // English short name
    std::string continentName;  // one of eight, "Unknown" among them
    float lng = 0;              // a representative point, degrees east
    float lat = 0;              // degrees north
    std::vector<std::string> languages;  // language tags spoken there
};

}  // namespace bookar
