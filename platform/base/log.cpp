/*
 * Escapes each message onto one line, passes it to the sink and, while keeping is on, stores it
 * for the queries.
 */
#include "platform/base/log.h"

#include <algorithm>

namespace bookar {

namespace {

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

}  // namespace

std::string Log::oneLine(std::string_view text) {
    // Backslashes count too: left alone, a literal \n in the text would read like an escaped line
    // break.
    if (std::none_of(text.begin(), text.end(), [](unsigned char c) { return c == '\\' || isControl(c); }))
        return std::string(text);
    constexpr char hex[] = "0123456789abcdef";
    std::string line;
    line.reserve(text.size() + 8);
    for (unsigned char c : text) {
        switch (c) {
            case '\\': line += "\\\\"; break;
            case '\n': line += "\\n"; break;
            case '\r': line += "\\r"; break;
            case '\t': line += "\\t"; break;
            default:
                if (isControl(c)) {
                    line += "\\x";
                    // Two digits even for small values: 0x1b becomes \x1b, 0x07 becomes \x07.
                    line += hex[c >> 4];
                    line += hex[c & 0xf];
                } else {
                    line += static_cast<char>(c);
                }
        }
    }
    return line;
}

void Log::write(LogLevel level, std::string_view text) {
    LogLine line{level, oneLine(text)};
    // The sink must come first, as the move below gives the text away.
    if (sink) sink(line);
    if (keep) lines.push_back(std::move(line));
}

// Compares whole lines in their escaped form, so text holding a tab must go through oneLine first.
bool Log::contains(std::string_view text) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const LogLine& line) { return line.text == text; });
}

std::vector<std::string> Log::errors() const {
    std::vector<std::string> result;
    for (const LogLine& line : lines)
        if (line.level == LogLevel::Error) result.push_back(line.text);
    return result;
}

}  // namespace bookar
