#pragma once
// Number parsing that does not depend on the machine's locale: a point is the
// decimal separator and a comma the thousands separator, whatever the user's
// language. Every allowance is on:
//   leading and trailing white space (space, tab, line breaks, vertical tab, form feed);
//   a sign before or after the number ("-5", "5-"), or parentheses for a negative one ("(5)");
//   one decimal point ("5.", ".5"); thousands separators after the first digit, before the point;
//   an exponent ("1e3", "1E-3"); one currency symbol ("¤", U+00A4) before or after the number.
// A sign may be followed by white space only after the currency symbol ("-¤ 5").
#include <optional>
#include <string_view>

namespace bookar {

// The value, or nothing when the text is not a number of that form or lies
// outside the float range. Values too small for a float become 0.
std::optional<float> parseInvariantFloat(std::string_view text);

}  // namespace bookar
