// Locale-free number parsing with every allowance: the cases that separate
// a correct reading from a near miss.
#include "platform/base/invariant_number.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bookar {
namespace {

struct Parses {
    const char* text;
    float value;
};

const Parses parses[] = {
    {"51.5074", 51.5074f},
    {"-0.1278", -0.1278f},
    {"+3", 3},
    {".5", 0.5f},
    {"5.", 5},
    {"007.50", 7.5f},
    {"0", 0},
    {"0.000", 0},
    {" \t\n12.5\r\v\f ", 12.5f},
    {"5-", -5},
    {"5 -", -5},
    {"5+", 5},
    {"(5)", -5},
    {"(2.5 )", -2.5f},
    {" (7)", -7},
    {"1,234.5", 1234.5f},
    {"1,,2,", 12},
    {"1e3", 1000},
    {"1E+3", 1000},
    {"2.5e-2", 0.025f},
    {"-1.5E1", -15},
    {"\xC2\xA4" "5", 5},
    {"5\xC2\xA4", 5},
    {"-\xC2\xA4 5", -5},
    {"\xC2\xA4-5", -5},
    {"\xC2\xA4 (5)", -5},
    {"3.4028234e38", 3.4028234e38f},
    {"1e-50", 0},
    {"1e-45", 1e-45f},
    {"0.1e-99999999999999999999", 0},
    {"0000000000000000000000000000000000000000001", 1},
    {"123456789012345678901234567890", 1.2345679e29f},
};

TEST(InvariantFloat, ReadsEveryAllowedForm) {
    for (const Parses& c : parses) {
        SCOPED_TRACE(c.text);
        std::optional<float> value = parseInvariantFloat(c.text);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, c.value);
    }
}

TEST(InvariantFloat, RejectsWhatIsNotANumberOfThatForm) {
    const char* rejected[] = {
        "", " ", "-", "+", ".", "(", "()", "e5", "abc", "12abc", "1.2.3", "1e", "1e+", "1 2",
        "- 5",      // white space after a sign needs a currency symbol before it
        "( 5)",     // likewise after the opening parenthesis
        "(5",       // unclosed
        "5)",       // closed without opening
        "(-5)",     // two signs
        "-5-", "--5", "+-5", "-(5)",
        ",5",       // a separator needs a digit before it
        "1.5,0",    // and stands before the point only
        "\xC2\xA4\xC2\xA4" "5", "\xC2\xA4" "5\xC2\xA4",  // one currency symbol
        "$5",       // the invariant culture's currency sign only
        "1,5e2x",
        "3.5e38", "1e39", "-1e400", "1e99999999999",  // past the float range
        "NaN", "Infinity",
        "5\xC2",    // a cut currency symbol
    };
    for (const char* text : rejected) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseInvariantFloat(text).has_value());
    }
}

TEST(InvariantFloat, NegativeValuesKeepTheirSignAndZeroStaysZero) {
    EXPECT_EQ(*parseInvariantFloat("-0"), 0.0f);
    EXPECT_TRUE(std::signbit(*parseInvariantFloat("(0.25)")));
}

}  // namespace
}  // namespace bookar
