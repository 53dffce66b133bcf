#include "platform/base/invariant_number.h"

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
    explicit Reader(std::string_view text) : text_(text) {}

    std::optional<float> read() {
        readPrefix();
        if (!readDigits()) return std::nullopt;
        readExponent();
        readSuffix();
        if (parens_ || at_ != text_.size()) return std::nullopt;
        return toFloat();
    }

private:
    char peek(size_t offset = 0) const { return at_ + offset < text_.size() ? text_[at_ + offset] : '\0'; }
    bool takeCurrency() {
        if (currency_ || !text_.substr(at_).starts_with(currencySymbol)) return false;
        currency_ = true;
        at_ += currencySymbol.size();
        return true;
    }
    bool takeSign() {
        if (sign_ || (peek() != '+' && peek() != '-')) return false;
        sign_ = true;
        negative_ = peek() == '-';
        ++at_;
        return true;
    }

    void readPrefix() {
        while (at_ < text_.size()) {
            // "- 5" is not a number, "-¤ 5" is.
            bool whiteAllowed = !sign_ || currency_;
            if (whiteAllowed && isWhite(peek())) {
                ++at_;
            } else if (takeSign()) {
            } else if (!sign_ && peek() == '(') {
                sign_ = parens_ = negative_ = true;
                ++at_;
            } else if (!takeCurrency()) {
                return;
            }
        }
    }

    // Keeps the significant digits, so that the value is 0.DIGITS × 10^scale.
    bool readDigits() {
        bool anyDigit = false, point = false;
        for (; at_ < text_.size(); ++at_) {
            char c = text_[at_];
            if (isDigit(c)) {
                anyDigit = true;
                if (digits_.empty() && c == '0') {
                    if (point) --scale_;
                } else {
                    digits_ += c;
                    if (!point) ++scale_;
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
        scale_ += negativeExponent ? -exponent : exponent;
        at_ += offset;
    }

    void readSuffix() {
        while (at_ < text_.size()) {
            if (isWhite(peek())) {
                ++at_;
            } else if (takeSign()) {
            } else if (parens_ && peek() == ')') {
                parens_ = false;
                ++at_;
            } else if (!takeCurrency()) {
                return;
            }
        }
    }

    std::optional<float> toFloat() const {
        float value = 0;
        // Below 1e-46 rounds to zero; 1e39 and above is past the float range.
        if (!digits_.empty() && scale_ > -46) {
            if (scale_ > 39) return std::nullopt;
            std::string canonical = "0." + digits_ + "e" + std::to_string(scale_);
            auto [end, error] = std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
            if (error == std::errc::result_out_of_range) {
                if (scale_ > 0) return std::nullopt;
                value = 0;
            }
        }
        return negative_ ? -value : value;
    }

    std::string_view text_;
    size_t at_ = 0;
    bool sign_ = false, parens_ = false, currency_ = false, negative_ = false;
    std::string digits_;
    long scale_ = 0;
};

}  // namespace

std::optional<float> parseInvariantFloat(std::string_view text) { return Reader(text).read(); }

}  // namespace bookar
