#include "server/collector/session_fields.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <string>

namespace bookar::collector {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), isDigit); }

// At most 18 digits, which int64_t holds.
int64_t digitsValue(std::string_view digits) {
    int64_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

const char* plainText(std::string_view text) {
    const bool control = std::any_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) < 32 || c == 127;
    });
    if (control) return "holds a control character";
    return isUtf8(text) ? nullptr : "is not UTF-8 text";
}

const char* systemName(std::string_view text) { return text == "Android" ? nullptr : "is not Android"; }

// A name of the app's country table, or empty before a country was found:
// never a digit or a colon, so the address beside it can give none away.
const char* countryName(std::string_view text) {
    return plainText(text) || text.find_first_of("0123456789:") != std::string_view::npos ? "is not a country name"
                                                                                         : nullptr;
}

const char* addressOrUnknown(std::string_view text) {
    if (text == "UNKNOWN") return nullptr;
    if (plainText(text)) return "is not an address or UNKNOWN";
    const std::string terminated(text);
    unsigned char parsed[16];
    return inet_pton(AF_INET, terminated.c_str(), parsed) == 1 || inet_pton(AF_INET6, terminated.c_str(), parsed) == 1
               ? nullptr
               : "is not an address or UNKNOWN";
}

const char* markerName(std::string_view text) { return text.empty() ? "is empty" : plainText(text); }

// Hours in two digits or more (without a leading zero then), minutes and
// seconds in two digits each, below 60.
const char* timerText(std::string_view text) {
    constexpr const char* malformed = "is not hours:minutes:seconds";
    if (text.size() < 8) return malformed;
    const size_t hourDigits = text.size() - 6;
    const std::string_view hours = text.substr(0, hourDigits), minutes = text.substr(hourDigits + 1, 2),
                           seconds = text.substr(hourDigits + 4, 2);
    if (text[hourDigits] != ':' || text[hourDigits + 3] != ':' || !allDigits(hours) || !allDigits(minutes) ||
        !allDigits(seconds) || (hourDigits > 2 && hours[0] == '0') || minutes[0] > '5' || seconds[0] > '5')
        return malformed;
    return hourDigits > 6 || timerSeconds(text) > largestTotal ? "is beyond 596523:14:07" : nullptr;
}

// Decimal digits as the app writes a number: no sign, no leading zero.
const char* countText(std::string_view text) {
    if (!allDigits(text) || (text.size() > 1 && text[0] == '0')) return "is not a whole number";
    return text.size() > 10 || digitsValue(text) > largestTotal ? "is beyond 2147483647" : nullptr;
}

// The local time of the app's start, yyyyMMddHHmmss.
const char* dateTimeText(std::string_view text) {
    constexpr const char* malformed = "is not a date and time yyyyMMddHHmmss";
    if (text.size() != 14 || !allDigits(text)) return malformed;
    auto part = [&](size_t at, size_t length) { return digitsValue(text.substr(at, length)); };
    const std::chrono::year_month_day day{std::chrono::year(static_cast<int>(part(0, 4))),
                                          std::chrono::month(static_cast<unsigned>(part(4, 2))),
                                          std::chrono::day(static_cast<unsigned>(part(6, 2)))};
    return day.ok() && part(8, 2) < 24 && part(10, 2) < 60 && part(12, 2) < 60 ? nullptr : malformed;
}

}  // namespace

// Whether the bytes are UTF-8 as the app encodes its texts: no overlong
// forms, no surrogates, nothing past U+10FFFF. A database server that keeps
// its text as UTF-8 refuses any other bytes.
bool isUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
        const unsigned char lead = byte(i);
        const size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                              : lead >= 0xF0 && lead <= 0xF4                 ? 4
                                                                             : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((byte(i + k) & 0xC0) != 0x80) return false;
        if (length > 2) {
            const unsigned char second = byte(i + 1);
            if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
                (lead == 0xF4 && second > 0x8F))
                return false;
        }
        i += length;
    }
    return true;
}

const std::array<SignedField, 10> signedFields = {{
    {"AppName", plainText},
    {"OS", systemName},
    {"Country", countryName},
    {"IP", addressOrUnknown},
    {"Marker", markerName},
    {"Timer", timerText},
    {"Counter", countText},
    {"Device", plainText},
    {"Date", dateTimeText},
    {"Shared", countText},
}};

int64_t countValue(std::string_view digits) { return digitsValue(digits); }

int64_t timerSeconds(std::string_view timer) {
    const size_t hourDigits = timer.size() - 6;
    return digitsValue(timer.substr(0, hourDigits)) * 3600 + digitsValue(timer.substr(hourDigits + 1, 2)) * 60 +
           digitsValue(timer.substr(hourDigits + 4, 2));
}

}  // namespace bookar::collector
