#pragma once
// What the local geolocation service answers: a place per caller address,
// and one for every other address.
//
// The table file is JSON:
//   { "default":   {"countryCode": "GB", "latitude": 51.5074, "longitude": -0.1278},
//     "addresses": {"127.0.0.1": {"countryCode": "FR", "latitude": 48.8566, "longitude": 2.3522}} }
// Both members are optional; an address with no row and no default gets 404.
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace bookar::geolocation {

struct Place {
    std::string countryCode;  // two upper-case letters
    double latitude = 0;      // degrees north
    double longitude = 0;     // degrees east
};

struct Table {
    std::map<std::string, Place> byAddress;
    std::optional<Place> fallback;

    // The row for the address, else the default, else nothing.
    const Place* find(const std::string& address) const;
};

// The message names the file and what is wrong in it.
class TableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Table readTable(const std::filesystem::path& file);

}  // namespace bookar::geolocation
