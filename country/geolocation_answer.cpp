#include "country/geolocation_answer.h"

#include <algorithm>

#include "platform/core/invariant_number.h"

namespace bookar {

namespace {

// Each value starts after its key, the key's closing quote, the colon and the
// value's opening quote.
constexpr size_t quoteColonQuote = 3;

// The value of a number kept as a quoted string: everything from its start
// up to the first comma, less the closing quote before it.
float coordinate(std::string_view text, std::string_view key) {
    size_t at = text.find(key);
    if (at == std::string_view::npos) return 0;
    size_t start = at + key.size() + quoteColonQuote;
    size_t comma = text.find(',', start);
    if (comma == std::string_view::npos || comma <= start) return 0;
    return parseInvariantFloat(text.substr(start, comma - start - 1)).value_or(0);
}

}  // namespace

std::optional<std::string> GeolocationAnswer::ipAddress() const {
    if (ipaddress < 0) return std::nullopt;
    std::string address = ipaddessformat;
    std::erase(address, ',');
    return address;
}

GeolocationAnswer parseGeolocationAnswer(std::string_view text) {
    GeolocationAnswer answer;

    constexpr std::string_view countryKey = "countryCode";
    size_t country = text.find(countryKey);
    if (country != std::string_view::npos) {
        std::string_view code = text.substr(std::min(text.size(), country + countryKey.size() + quoteColonQuote), 2);
        // A shorter value would bring its own closing quote along.
        if (code.size() == 2 && code.find('"') == std::string_view::npos) answer.countryCode = code;
    }

    answer.lng = coordinate(text, "longitude");

    constexpr std::string_view requestKey = "request";
    size_t request = text.find(requestKey);
    if (request != std::string_view::npos && request + requestKey.size() + quoteColonQuote <= text.size()) {
        size_t start = request + requestKey.size() + quoteColonQuote;
        answer.ipaddress = static_cast<int32_t>(start);
        std::string_view value = text.substr(start);
        answer.ipaddessformat = value.substr(0, std::min<size_t>(value.find('"'), 16));
    }

    answer.lat = coordinate(text, "latitude");
    return answer;
}

}  // namespace bookar
