/*
 * Saves the rendered screen as PNG files for the frames the options ask for. The constructor
 * prepares and checks the folders, so a bad path stops the session before its first frame. After
 * that the caller reports each frame number; when it is wanted, the display is captured once,
 * encoded and written to one or two files. Trouble while writing comes back as text instead of an
 * exception, with an empty string for success.
 */
#include "host/frame_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/core/engine.h"
#include "platform/frame/render_system.h"
#include "platform/services/image.h"
#include "platform/services/screen_capture.h"

namespace bookar {

namespace fs = std::filesystem;

namespace {

// Writes the bytes over `file`; with `refuseLink`, a symbolic link in its
// place (planted in the frames folder, say) fails the write instead of being
// written through. Returns what went wrong, or "".
std::string writeFile(const fs::path& file, const std::vector<uint8_t>& bytes, bool refuseLink) {
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (refuseLink ? O_NOFOLLOW : 0), 0644);
    if (fd < 0) {
        const int reason = errno;
        return "cannot write " + file.string() +
               (reason == ELOOP ? std::string(": it is a symbolic link")
                                : " (" + std::error_code(reason, std::system_category()).message() + ")");
    }
    std::string problem;
    // A write may take fewer bytes than offered, so the loop goes on from where the last one
    // stopped. A call interrupted by a signal (EINTR) is simply tried again.
    for (size_t done = 0; done < bytes.size() && problem.empty();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno != EINTR) problem = "cannot write " + file.string();
        if (n > 0) done += static_cast<size_t>(n);
    }
    // Some file systems report a failed write only at close, so its result counts too, unless an
    // earlier problem is already noted.
    if (close(fd) != 0 && problem.empty()) problem = "cannot write " + file.string();
    return problem;
}

}  // namespace

bool parseScreenshot(const std::string& text, int64_t& frame, fs::path& file) {
    const size_t colon = text.find(':');
    // At most 18 digits may stand before the colon, so the number built below cannot overflow 64
    // bits. "12:a.png" has its colon at 2 and gives frame 12 and file a.png.
    if (colon == 0 || colon == std::string::npos || colon + 1 == text.size() || colon > 18) return false;
    frame = 0;
    for (size_t i = 0; i < colon; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        frame = frame * 10 + (text[i] - '0');
    }
    file = text.substr(colon + 1);
    return true;
}

FrameOutput::FrameOutput(FrameOutputOptions options, Engine& engine) : options_(std::move(options)), engine_(engine) {
    if (options_.framesFolder) {
        std::error_code error;
        fs::create_directories(*options_.framesFolder, error);
        if (error || !fs::is_directory(*options_.framesFolder))
            throw std::runtime_error("cannot make the frames folder " + options_.framesFolder->string() +
                                     (error ? " (" + error.message() + ")" : ""));
    }
    // Screenshot folders are checked but not created, unlike the frames folder. An empty parent
    // path means the current folder and passes.
    for (const auto& [frame, file] : options_.screenshots) {
        const fs::path folder = file.parent_path();
        if (!folder.empty() && !fs::is_directory(folder))
            throw std::runtime_error("cannot write the screenshot " + file.string() + ": the folder " +
                                     folder.string() + " does not exist");
    }
}

bool FrameOutput::wants(int64_t frame) const {
    // The remainder needs `every` to be at least 1. Frame 0 always matches, so every 30 gives 0,
    // 30, 60.
    return (options_.framesFolder && frame % options_.every == 0) || options_.screenshots.contains(frame);
}

std::string FrameOutput::afterFrame(int64_t frame) {
    if (!wants(frame)) return "";
    const ScreenImage& screen = engine_.system<RenderSystem>().captureDisplay();
    std::vector<std::pair<fs::path, bool>> files;  // each file, and whether a link there is refused
    if (options_.framesFolder && frame % options_.every == 0) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(frame));
        files.emplace_back(*options_.framesFolder / name, true);
    }
    if (auto shot = options_.screenshots.find(frame); shot != options_.screenshots.end())
        files.emplace_back(shot->second, false);
    // Both files show the same captured screen; the first failure returns at once and leaves the
    // other file unwritten.
    for (const auto& [file, refuseLink] : files) {
        try {
            const std::vector<uint8_t> png = encodeRgbPng(screen, file);
            if (std::string problem = writeFile(file, png, refuseLink); !problem.empty()) return problem;
        } catch (const ImageError& e) {
            return e.what();
        }
    }
    return "";
}

}  // namespace bookar
