#pragma once
// What `bookar run` writes of the rendered screen: every Nth frame as
// DIR/frame-000123.png (--frames-out DIR --every N) and single frames as
// screenshots (--screenshot N:FILE).
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace bookar {

class Engine;

struct FrameOutputOptions {
    std::optional<std::filesystem::path> framesFolder;
    int64_t every = 1;
    std::map<int64_t, std::filesystem::path> screenshots;  // by frame
    bool any() const { return framesFolder || !screenshots.empty(); }
};

// "N:FILE" with N a frame number from 0; false when it is not.
bool parseScreenshot(const std::string& text, int64_t& frame, std::filesystem::path& file);

class FrameOutput {
public:
    // Makes the frames folder; throws std::runtime_error saying why it cannot.
    FrameOutput(FrameOutputOptions options, Engine& engine);
    bool wants(int64_t frame) const;
    // After the frame: writes what it wants of it; returns what went wrong,
    // or "".
    std::string afterFrame(int64_t frame);

private:
    FrameOutputOptions options_;
    Engine& engine_;
};

}  // namespace bookar
