#pragma once
// The signed fields of an analytics request and the shape of each value as
// the app writes it. The hash covers the values joined without separators,
// so characters of a captured request could be moved between neighbouring
// fields without breaking its signature; refusing every value the app never
// writes leaves such a cut next to no room.
#include <array>
#include <cstdint>
#include <string_view>

namespace bookar::collector {

// The largest count, share count and timer (in seconds) accepted. The app
// keeps its totals in 32-bit numbers; with every row bounded so, no sum over
// the rows of a database can overflow 64 bits.
constexpr int64_t largestTotal = 2147483647;

struct SignedField {
    const char* name;  // the query parameter
    // What is wrong with a value, to follow the field's name ("is not a
    // whole number"); nullptr when the app could have written it.
    const char* (*shapeProblem)(std::string_view value);
};

// In the order their values are hashed.
extern const std::array<SignedField, 10> signedFields;

// Whether the bytes are UTF-8 as the app encodes its texts.
bool isUtf8(std::string_view text);

// The numbers in values whose shape was found right: a count as decimal
// digits, a timer as hours:minutes:seconds.
int64_t countValue(std::string_view digits);
int64_t timerSeconds(std::string_view timer);

}  // namespace bookar::collector
