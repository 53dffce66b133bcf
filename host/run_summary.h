#pragma once
// What a run did, told in a few lines at its end: frames and game time, the
// scenes in the order they opened, the pages tracked, the analytics totals
// stored and sent, the files written and the errors logged. Each line starts
// with "summary: ", after the run's own lines.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace bookar {

class ARSource;
class Settings;

class RunSummary {
public:
    explicit RunSummary(std::filesystem::path data) : data_(std::move(data)) {}

    // Fed every log line and device-record line of the run.
    void logLine(bool error, std::string_view text);
    void deviceLine(std::string_view line);
    // After each frame: pages the tracking sees fully from now on.
    void framePages(const ARSource& tracking);
    void dumpWritten(const std::filesystem::path& file) { dump_ = file; }
    void guiDumpWritten(const std::filesystem::path& file) { guiDump_ = file; }
    void soundWritten(const std::filesystem::path& file) { sound_ = file; }

    // `frames` run, `gameTime` seconds; the totals still stored are read
    // from the settings as the run leaves them.
    void write(std::ostream& out, int64_t frames, double gameTime, const Settings& settings) const;

private:
    std::filesystem::path data_;
    std::vector<std::string> scenes_, pages_, sent_, gallery_;
    std::string lastInfo_;  // the upload logs its answer just before its SENDING line
    std::optional<std::filesystem::path> dump_;
    std::optional<std::filesystem::path> guiDump_;
    std::optional<std::filesystem::path> sound_;
    int64_t errors_ = 0;
};

}  // namespace bookar
