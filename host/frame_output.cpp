#include "host/frame_output.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/render_system.h"
#include "platform/services/image.h"
#include "platform/services/screen_capture.h"

namespace bookar {

namespace fs = std::filesystem;

bool parseScreenshot(const std::string& text, int64_t& frame, fs::path& file) {
    const size_t colon = text.find(':');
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
    for (const auto& [frame, file] : options_.screenshots) {
        const fs::path folder = file.parent_path();
        if (!folder.empty() && !fs::is_directory(folder))
            throw std::runtime_error("cannot write the screenshot " + file.string() + ": the folder " +
                                     folder.string() + " does not exist");
    }
}

bool FrameOutput::wants(int64_t frame) const {
    return (options_.framesFolder && frame % options_.every == 0) || options_.screenshots.contains(frame);
}

std::string FrameOutput::afterFrame(int64_t frame) {
    if (!wants(frame)) return "";
    const ScreenImage& screen = engine_.system<RenderSystem>().captureDisplay();
    std::vector<fs::path> files;
    if (options_.framesFolder && frame % options_.every == 0) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(frame));
        files.push_back(*options_.framesFolder / name);
    }
    if (auto shot = options_.screenshots.find(frame); shot != options_.screenshots.end()) files.push_back(shot->second);
    for (const fs::path& file : files) {
        try {
            const std::vector<uint8_t> png = encodeRgbPng(screen, file);
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
            out.close();
            if (!out) return "cannot write " + file.string();
        } catch (const ImageError& e) {
            return e.what();
        }
    }
    return "";
}

}  // namespace bookar
