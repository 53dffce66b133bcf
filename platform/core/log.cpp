/*
 * Hands each line to the sink, if one is set, before storing it; the queries look only at stored
 * lines.
 */
#include "platform/core/log.h"

#include <algorithm>

namespace bookar {

void Log::write(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    if (sink) sink(line);
    // Comes after the sink call, because the push moves the text out of `line`.
    if (keep) lines.push_back(std::move(line));
}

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
