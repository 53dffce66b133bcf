/*
 * Splits a query string into names and values and undoes their escaping. Splitting comes first, so
 * an escaped "&" or "=" stays part of its name or value.
 */
#include "server/collector/query_parameters.h"

namespace bookar::collector {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string unescapeQueryText(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            plain += ' ';
        } else if (text[i] == '%') {
            // Both digits must lie inside the text: "%41" passes as 0 + 2 < 3, while "%4" fails as
            // 0 + 2 < 2 is false.
            const bool complete = i + 2 < text.size();
            const int high = complete ? hexValue(text[i + 1]) : -1;
            const int low = complete ? hexValue(text[i + 2]) : -1;
            if (high < 0 || low < 0) throw QueryError("a \"%\" not followed by two hexadecimal digits");
            // For "%2F" this is 2 * 16 + 15 = 47, the character "/".
            plain += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

std::map<std::string, std::string, std::less<>> parseQuery(std::string_view query) {
    std::map<std::string, std::string, std::less<>> parameters;
    while (!query.empty()) {
        const size_t end = query.find('&');
        const std::string_view piece = query.substr(0, end);
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        if (piece.empty()) continue;
        // Only the first "=" separates: "a=b=c" gives a the value "b=c", and a piece without "="
        // is a name with an empty value.
        const size_t equals = piece.find('=');
        std::string name = unescapeQueryText(piece.substr(0, equals));
        std::string value = equals == std::string_view::npos ? std::string() : unescapeQueryText(piece.substr(equals + 1));
        // Names are compared unescaped, so "a=1&%61=2" gives a twice. emplace leaves the first
        // value in place.
        if (!parameters.emplace(name, std::move(value)).second)
            throw QueryError("the parameter " + name + " is given more than once");
    }
    return parameters;
}

}  // namespace bookar::collector
