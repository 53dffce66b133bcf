#pragma once
// The engine's log: information and error lines. The host prints them; tests
// read them back from `lines`.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bookar {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

class Log {
public:
    void info(std::string_view text) { write(LogLevel::Info, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    // Called for every line as it is written.
    std::function<void(const LogLine&)> sink;
    // Every line written so far, kept only while `keep` is set (tests set it).
    bool keep = false;
    std::vector<LogLine> lines;

    bool contains(std::string_view text) const;
    std::vector<std::string> errors() const;
};

}  // namespace bookar
