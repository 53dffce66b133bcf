#include "server/collector/session_check.h"

#include <openssl/crypto.h>

#include <array>
#include <charconv>

#include "common/md5_hex.h"
#include "server/collector/query_parameters.h"

namespace bookar::collector {

namespace {

// The signed values, in the order they are hashed.
constexpr std::array signedNames = {"AppName", "OS", "Country", "IP", "Marker", "Timer",
                                    "Counter", "Device", "Date", "Shared"};

std::optional<int64_t> wholeNumber(std::string_view text) {
    int64_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

// "H:MM:SS" with at least two digits for hours, as the app writes it.
std::optional<int64_t> timerSeconds(std::string_view text) {
    const size_t first = text.find(':');
    const size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos || second - first != 3 || text.size() - second != 3) return std::nullopt;
    auto digitsOnly = [](std::string_view part) { return part.find_first_not_of("0123456789") == std::string_view::npos; };
    const std::string_view hours = text.substr(0, first), minutes = text.substr(first + 1, 2),
                           seconds = text.substr(second + 1);
    if (hours.size() < 2 || !digitsOnly(hours) || !digitsOnly(minutes) || !digitsOnly(seconds)) return std::nullopt;
    auto h = wholeNumber(hours), m = wholeNumber(minutes), s = wholeNumber(seconds);
    if (!h || !m || !s || *m > 59 || *s > 59 || *h > 1'000'000'000'000) return std::nullopt;
    return *h * 3600 + *m * 60 + *s;
}

}  // namespace

Verdict checkSession(std::string_view query, std::string_view secret) {
    std::map<std::string, std::string, std::less<>> parameters;
    try {
        parameters = parseQuery(query);
    } catch (const QueryError& e) {
        return {400, std::string("malformed query: ") + e.what(), std::nullopt};
    }
    std::string hashInput;
    for (const char* name : signedNames) {
        auto found = parameters.find(name);
        if (found == parameters.end()) return {403, std::string("missing parameter ") + name, std::nullopt};
        hashInput += found->second;
    }
    auto sent = parameters.find("hash");
    if (sent == parameters.end()) return {403, "missing parameter hash", std::nullopt};
    hashInput += secret;
    const std::string expected = md5Hex(hashInput);
    if (sent->second.size() != expected.size() ||
        CRYPTO_memcmp(sent->second.data(), expected.data(), expected.size()) != 0)
        return {403, "wrong hash", std::nullopt};

    auto seconds = timerSeconds(parameters["Timer"]);
    auto counter = wholeNumber(parameters["Counter"]);
    auto shared = wholeNumber(parameters["Shared"]);
    if (!seconds) return {400, "Timer is not hours:minutes:seconds", std::nullopt};
    if (!counter) return {400, "Counter is not a whole number", std::nullopt};
    if (!shared) return {400, "Shared is not a whole number", std::nullopt};
    SessionRecord record;
    record.appName = parameters["AppName"];
    record.os = parameters["OS"];
    record.country = parameters["Country"];
    record.ip = parameters["IP"];
    record.marker = parameters["Marker"];
    record.timer = parameters["Timer"];
    record.timerSeconds = *seconds;
    record.counter = *counter;
    record.device = parameters["Device"];
    record.date = parameters["Date"];
    record.shared = *shared;
    record.hash = sent->second;
    return {200, "accepted", std::move(record)};
}

}  // namespace bookar::collector
