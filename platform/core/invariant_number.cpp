#include "platform/core/invariant_number.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <system_error>

namespace bookar {

namespace {

constexpr std::string_view currencySymbol = "\xC2\xA4";  // ¤, the invariant culture's currency sign

bool isWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the text front to back: prefix (white space, sign or parenthesis,
// currency), digits with point and separators, exponent, suffix (white space,
// sign, closing parenthesis, currency). Nothing else may remain.
class Reader {
public:
    explicit Reader(std::string_view text) : text(text) {}

    std::optional<float> read() {
        readPrefix();
        if (!readDigits()) return std::nullopt;
        readExponent();
        readSuffix();
        if (parens || at != text.size()) return std::nullopt;
        return toFloat();
    }

private:
    char peek(size_t offset = 0) const { return at + offset < text.size() ? text[at + offset] : '\0'; }
    bool takeCurrency() {
        if (currency || !text.substr(at).starts_with(currencySymbol)) return false;
        currency = true;
        at += currencySymbol.size();
        return true;
    }
    bool takeSign() {
        if (sign || (peek() != '+' && peek() != '-')) return false;
        sign = true;
        negative = peek() == '-';
        ++at;
        return true;
    }

    void readPrefix() {
        while (at < text.size()) {
            // "- 5" is not a number, "-¤ 5" is.
            bool whiteAllowed = !sign || currency;
            if (whiteAllowed && isWhite(peek())) {
                ++at;
            } else if (takeSign()) {
            } else if (!sign && peek() == '(') {
                sign = parens = negative = true;
                ++at;
            } else if (!takeCurrency()) {
                return;
            }
        }
    }

    // Keeps the significant digits, so that the value is 0.DIGITS × 10^scale.
    bool readDigits() {
        bool anyDigit = false, point = false;
        for (; at < text.size(); ++at) {
            char c = text[at];
            if (isDigit(c)) {
                anyDigit = true;
                if (digits.empty() && c == '0') {
                    if (point) --scale;
                } else {
                    digits += c;
                    if (!point) ++scale;
                }
            } else if (c == '.' && !point) {
                point = true;
            } else if (!(c == ',' && anyDigit && !point)) {
                break;
            }
        }
        return anyDigit;
    }

    // An "e" without digits after it is not an exponent (and then not part of the number).
    void readExponent() {
        if (peek() != 'e' && peek() != 'E') return;
        size_t offset = 1;
        bool negativeExponent = peek(offset) == '-';
        if (peek(offset) == '+' || peek(offset) == '-') ++offset;
        if (!isDigit(peek(offset))) return;
        long exponent = 0;
        for (; isDigit(peek(offset)); ++offset) exponent = std::min(exponent * 10 + (peek(offset) - '0'), 100000L);
        scale += negativeExponent ? -exponent : exponent;
        at += offset;
    }

    void readSuffix() {
        while (at < text.size()) {
            if (isWhite(peek())) {
                ++at;
            } else if (takeSign()) {
            } else if (parens && peek() == ')') {
                parens = false;
                ++at;
            } else if (!takeCurrency()) {
                return;
            }
        }
    }

    std::optional<float> toFloat() const {
        float value = 0;
        // Below 1e-46 rounds to zero; 1e39 and above is past the float range.
        if (!digits.empty() && scale > -46) {
            if (scale > 39) return std::nullopt;
            std::string canonical = "0." + digits + "e" + std::to_string(scale);
            auto [end, error] = std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
            if (error == std::errc::result_out_of_range) {
                if (scale > 0) return std::nullopt;
                value = 0;
            }
        }
        return negative ? -value : value;
    }

    std::string_view text;
    size_t at = 0;
    bool sign = false, parens = false, currency = false, negative = false;
    std::string digits;
    long scale = 0;
};

}  // namespace

std::optional<float> parseInvariantFloat(std::string_view text) { return Reader(text).read(); }

}  // namespace bookar
