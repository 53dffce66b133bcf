/*
 * Gathers what a run did from the lines and frames it is fed and prints it as "summary: " lines at
 * the end. Log lines yield the scenes opened, the totals sent and the error count, device-record
 * lines yield the gallery pictures, and the AR tracking yields the pages. The writer only joins
 * what was gathered, except for the stored totals, which it reads from the settings at that
 * moment, so it has to run after the last frame and the last upload.
 */
#include "host/run_summary.h"

#include <algorithm>
#include <charconv>

#include "platform/ar/ar_source.h"
#include "platform/services/settings.h"

namespace bookar {

namespace {

// These must match the logged text exactly, the blank at the end included, since what follows is
// cut out by the prefix's length.
constexpr std::string_view kSceneLoaded = "scene loaded: ";
constexpr std::string_view kSending = "SENDING: ";
constexpr std::string_view kGallery = "gallery ";

// Reads one text quoted as the device record quotes it from the start of
// `line`, and moves `line` past it; nullopt when there is none.
std::optional<std::string> unquote(std::string_view& line) {
    // On either nullopt `line` stays as it was; only a closing quote moves it on.
    if (line.empty() || line.front() != '"') return std::nullopt;
    std::string text;
    for (size_t i = 1; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"') {
            line.remove_prefix(i + 1);
            return text;
        }
        // A backslash makes the next character literal, apart from n and r, which stand for line
        // breaks. So an escaped quote does not end the text.
        if (c == '\\' && i + 1 < line.size()) {
            c = line[++i];
            text += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
        } else {
            text += c;
        }
    }
    return std::nullopt;
}

std::string joined(const std::vector<std::string>& words) {
    if (words.empty()) return "none";
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : ", ") + word;
    return text;
}

std::string seconds(double value) {
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2).ptr;
    return std::string(text, end);
}

}  // namespace

void RunSummary::logLine(bool error, std::string_view text) {
    if (error) {
        ++errors_;
        return;
    }
    if (text.starts_with(kSceneLoaded)) scenes_.emplace_back(text.substr(kSceneLoaded.size()));
    // `lastInfo_` still holds the line before this one here, which is the answer being paired, so
    // it may only be overwritten afterwards. Error lines return earlier and thus never take the
    // answer's place.
    if (text.starts_with(kSending))
        sent_.push_back(std::string(text.substr(kSending.size())) + " (answer \"" + lastInfo_ + "\")");
    lastInfo_ = text;
}

void RunSummary::deviceLine(std::string_view line) {
    if (!line.starts_with(kGallery)) return;
    line.remove_prefix(kGallery.size());
    std::optional<std::string> album = unquote(line);
    if (!album || !line.starts_with(' ')) return;
    line.remove_prefix(1);
    std::optional<std::string> name = unquote(line);
    // A failed save ends in " failed: REASON" and wrote nothing.
    if (name && line.empty()) gallery_.push_back((data_ / *album / (*name + ".png")).string());
}

void RunSummary::framePages(const ARSource& tracking) {
    if (!tracking.cameraAllowed()) return;
    // Linear search keeps the pages in the order they were first tracked, each named once however
    // many frames see it.
    for (const ImageReport& image : tracking.images())
        if (image.state == TrackingState::Tracking && std::find(pages_.begin(), pages_.end(), image.name) == pages_.end())
            pages_.push_back(image.name);
}

void RunSummary::write(std::ostream& out, int64_t frames, double gameTime, const Settings& settings) const {
    // The totals a page's visit recorder keeps, NAMEcounter and NAMEtimer.
    std::vector<std::string> stored;
    const auto all = settings.list();
    for (const auto& [key, value] : all) {
        if (!key.ends_with("counter")) continue;
        // 7 is the length of "counter": the key "foxcounter" gives "fox", which is listed only if
        // "foxtimer" is stored as well.
        const std::string name = key.substr(0, key.size() - 7);
        auto timer = std::find_if(all.begin(), all.end(), [&](const auto& entry) { return entry.first == name + "timer"; });
        if (timer == all.end()) continue;
        stored.push_back(name + " " + formatSettingValue(value) + " visits " + formatSettingValue(timer->second) + " s");
    }
    std::vector<std::string> files = gallery_;
    if (dump_) files.push_back(dump_->string());
    if (guiDump_) files.push_back(guiDump_->string());
    if (sound_) files.push_back(sound_->string());

    out << "summary: frames " << frames << ", game time " << seconds(gameTime) << " s\n"
        << "summary: scenes visited: " << joined(scenes_) << '\n'
        << "summary: pages tracked: " << joined(pages_) << '\n'
        << "summary: totals stored: " << joined(stored) << '\n'
        << "summary: totals sent: " << joined(sent_) << '\n'
        << "summary: files written: " << joined(files) << '\n'
        << "summary: errors logged: " << errors_ << '\n'
        << "summary: data folder: " << data_.string() << std::endl;
}

}  // namespace bookar
