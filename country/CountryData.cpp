/*
 * Turns a country code into a row index by a linear scan of the shared table, and an index into
 * that row's names.
 */
#include "country/CountryData.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace bookar {

void CountryData::describe(TypeBuilder<CountryData>& type) { type.name("CountryData"); }

int32_t CountryData::GetCountryID(std::string_view cc) const {
    const auto& rows = countryInfo();
    for (int32_t id = 0; id < rowCount; ++id)
        if (rows[id].countryCode == cc) return id;
    return -1;
}

std::string CountryData::GetCountryName(int32_t id) const {
    // The range check also catches the -1 of an unknown code, so GetCountryName(cc) ends in
    // "Unknown" for it.
    return id >= 0 && id < rowCount ? countryInfo()[id].countryName : "Unknown";
}

std::string CountryData::GetContinentName(int32_t id) const {
    return id >= 0 && id < rowCount ? countryInfo()[id].continentName : "Unknown";
}

}  // namespace bookar
