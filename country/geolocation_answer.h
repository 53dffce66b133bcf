#pragma once
// Reads the geolocation service's answer by plain text search, without
// decoding its JSON: each key is found anywhere in the text (also as the tail
// of a longer key name) and its value is cut at a fixed distance from it.
// Answers that lack a key, a closing quote or a comma still give a result:
// "XX" for the country, 0 for a coordinate, no address. Positions and
// lengths count characters (of UTF-8), so a value is never cut inside one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bookar {

struct GeolocationAnswer {
    // The two characters of the "countryCode" value as they stand; "XX" when
    // the value is missing or shorter than two characters.
    std::string countryCode = "XX";
    float lng = 0;  // 0 when the value does not parse
    float lat = 0;
    // Where the "request" value (the caller's address) starts; -1 when the
    // answer has none.
    int32_t ipaddress = -1;
    // That value up to its closing quote, at most 16 characters.
    std::string ipaddessformat;
    // The caller's address: that value with commas removed; no value when
    // the answer has none.
    std::optional<std::string> ipAddress() const;
};

GeolocationAnswer parseGeolocationAnswer(std::string_view text);

}  // namespace bookar
