#include "country/geolocation_answer.h"

#include <algorithm>

#include "platform/base/invariant_number.h"

namespace bookar {

namespace {

// Positions count characters, not bytes: a UTF-8 character is its lead byte
// and the continuation bytes after it, so no value is ever cut inside one.
// The keys searched for are plain ASCII, which never occurs inside a
// character of several bytes, so a byte search finds them at a character.
bool continues(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The byte offset `count` characters after `at`, or the end of the text.
size_t after(std::string_view text, size_t at, size_t count) {
    for (; count > 0 && at < text.size(); --count) {
        ++at;
        while (at < text.size() && continues(text[at])) ++at;
    }
    return at;
}

// The byte offset of the character just before `at`, not before `floor`.
size_t before(std::string_view text, size_t at, size_t floor) {
    if (at <= floor) return floor;
    --at;
    while (at > floor && continues(text[at])) --at;
    return at;
}

size_t characters(std::string_view text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !continues(c); }));
}

// Each value starts after its key, the key's closing quote, the colon and the
// value's opening quote.
constexpr size_t quoteColonQuote = 3;

size_t valueStart(std::string_view text, size_t key, std::string_view keyText) {
    return after(text, key + keyText.size(), quoteColonQuote);
}

// The value of a number kept as a quoted string: everything from its start
// up to the first comma, less the closing quote before it.
float coordinate(std::string_view text, std::string_view key) {
    size_t at = text.find(key);
    if (at == std::string_view::npos) return 0;
    size_t start = valueStart(text, at, key);
    size_t comma = text.find(',', start);
    if (comma == std::string_view::npos || comma <= start) return 0;
    return parseInvariantFloat(text.substr(start, before(text, comma, start) - start)).value_or(0);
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
        size_t start = valueStart(text, country, countryKey);
        std::string_view code = text.substr(start, after(text, start, 2) - start);
        // A shorter value would bring its own closing quote along.
        if (characters(code) == 2 && code.find('"') == std::string_view::npos) answer.countryCode = code;
    }

    answer.lng = coordinate(text, "longitude");

    constexpr std::string_view requestKey = "request";
    size_t request = text.find(requestKey);
    if (request != std::string_view::npos && characters(text.substr(request)) >= requestKey.size() + quoteColonQuote) {
        size_t start = valueStart(text, request, requestKey);
        answer.ipaddress = static_cast<int32_t>(characters(text.substr(0, start)));
        std::string_view value = text.substr(start);
        answer.ipaddessformat = value.substr(0, std::min(value.find('"'), after(value, 0, 16)));
    }

    answer.lat = coordinate(text, "latitude");
    return answer;
}

}  // namespace bookar
