/*
 * Turns a text into a form that fits into a query value, byte by byte.
 */
#include "analytics/escape_url.h"

namespace bookar {

namespace {

bool mustBeEscaped(unsigned char byte) {
    constexpr std::string_view reserved = "&;:<>=?/\\!#%+$,{}|^[]@\"'`";
    return byte < 32 || byte > 126 || reserved.find(static_cast<char>(byte)) != std::string_view::npos;
}

}  // namespace

std::string escapeUrl(std::string_view text) {
    constexpr char hex[] = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        // Unsigned, so that the shift below yields an index from 0 to 15 even for bytes above 127:
        // "é", the bytes c3 a9, becomes "%c3%a9".
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ') {
            escaped += '+';
        } else if (mustBeEscaped(byte)) {
            escaped += '%';
            escaped += hex[byte >> 4];
            escaped += hex[byte & 0x0f];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

}  // namespace bookar
