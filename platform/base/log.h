#pragma once
// The engine's log: information and error lines. The host prints them; tests
// read them back from `lines`. Each line is one line of output whatever its
// text holds: a backslash is written "\\", line breaks and tabs "\n", "\r"
// and "\t", other control characters "\xHH", so that text from a file or a
// server cannot forge lines of its own.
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
    // The text as it is written: escaped onto one line.
    static std::string oneLine(std::string_view text);
    std::vector<std::string> errors() const;
};

}  // namespace bookar
