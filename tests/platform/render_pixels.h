#pragma once
// Rendered frames compared with reference pictures under
// tests/platform/render_pixels/. A frame matches when no channel of any pixel
// is off by more than a little and only a few pixels are off at all, so
// that another rasteriser's rounding passes and a wrong picture does not.
// BOOKAR_UPDATE_REFERENCES=1 writes the frames as the new references.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/engine.h"
#include "platform/frame/render_system.h"
#include "platform/services/image.h"
#include "platform/services/screen_capture.h"

namespace bookar::test_support {

inline std::filesystem::path referencePicture(const std::string& name) {
    return std::filesystem::path(BOOKAR_SOURCE_DIR) / "tests/platform/render_pixels" / (name + ".png");
}

// Draws the engine's next frame at the given screen size and captures it.
inline ScreenImage renderFrame(Engine& engine, int width, int height) {
    RenderSystem& renderer = engine.system<RenderSystem>();
    engine.app.screen.width = width;
    engine.app.screen.height = height;
    renderer.drawFramesWhere([](int64_t) { return true; });
    engine.frame();
    return renderer.captureScreen();
}

inline Image asImage(const ScreenImage& screen) {
    Image image;
    image.width = screen.width;
    image.height = screen.height;
    for (size_t i = 0; i < screen.rgb.size(); i += 3)
        image.rgba.insert(image.rgba.end(), {screen.rgb[i], screen.rgb[i + 1], screen.rgb[i + 2], 255});
    return image;
}

inline ::testing::AssertionResult matchesReference(const ScreenImage& frame, const std::string& name) {
    const std::filesystem::path file = referencePicture(name);
    if (std::getenv("BOOKAR_UPDATE_REFERENCES")) writePng(asImage(frame), file);
    const Image reference = readPng(file);
    if (reference.width != frame.width || reference.height != frame.height)
        return ::testing::AssertionFailure() << name << ": the frame is " << frame.width << "x" << frame.height
                                             << ", the reference " << reference.width << "x" << reference.height;
    int off = 0, worst = 0;
    for (size_t p = 0; p < static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height); ++p) {
        int difference = 0;
        for (size_t c = 0; c < 3; ++c)
            difference = std::max(difference, std::abs(int(frame.rgb[p * 3 + c]) - int(reference.rgba[p * 4 + c])));
        worst = std::max(worst, difference);
        if (difference > 24) ++off;
    }
    const int allowed = frame.width * frame.height / 100;  // 1 %
    if (off > allowed) {
        writePng(asImage(frame), std::filesystem::temp_directory_path() / (name + "-actual.png"));
        return ::testing::AssertionFailure() << name << ": " << off << " pixels differ (at most " << allowed
                                             << " may), by up to " << worst << "; the frame is in "
                                             << (std::filesystem::temp_directory_path() / (name + "-actual.png"));
    }
    return ::testing::AssertionSuccess();
}

// The pixel at (x, y), top left at (0, 0).
struct Rgb {
    int r, g, b;
};
inline Rgb pixel(const ScreenImage& frame, int x, int y) {
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(frame.width) + static_cast<size_t>(x)) * 3;
    return {frame.rgb[at], frame.rgb[at + 1], frame.rgb[at + 2]};
}

}  // namespace bookar::test_support
