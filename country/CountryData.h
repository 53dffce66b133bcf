#pragma once
// The built-in country table: 251 rows in code order with "XX" (no country)
// last. Every instance reads the one shared table, built on first use and
// never changed. Lookups compare codes exactly: no trimming, no case folding,
// no aliases.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "country/CountryInfo.h"
#include "platform/core/component.h"

namespace bookar {

class CountryData : public Component {
public:
    static constexpr int32_t rowCount = 251;
    static void describe(TypeBuilder<CountryData>& type);
    static const std::array<CountryInfo, rowCount>& countryInfo();

    // The row index, or -1.
    int32_t GetCountryID(std::string_view cc) const;
    // "Unknown" for an index outside the table.
    std::string GetCountryName(int32_t id) const;
    std::string GetContinentName(int32_t id) const;
    std::string GetCountryName(std::string_view cc) const { return GetCountryName(GetCountryID(cc)); }
    std::string GetContinentName(std::string_view cc) const { return GetContinentName(GetCountryID(cc)); }
};

}  // namespace bookar
