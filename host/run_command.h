#pragma once
// `bookar run`: the app, headless, from its boot scene.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/frame_output.h"
#include "platform/ar/camera_lens.h"
#include "platform/services/app.h"
#include "platform/services/local_time.h"
#include "platform/services/random_source.h"

namespace bookar {

struct RunOptions {
    std::filesystem::path data;
    std::string scene = "boot";
    std::optional<int64_t> frames;            // until the app quits when empty
    std::vector<std::filesystem::path> content;  // after the built-in folder
    Platform platform = Platform::Desktop;
    bool editor = false;
    std::string language = "English";
    std::optional<double> frameTime;          // exact frame duration, unpaced
    std::optional<std::filesystem::path> input;
    std::optional<std::filesystem::path> dump;
    // At exit, the GUI's draw list of the last frame (JSON).
    std::optional<std::filesystem::path> guiDump;
    Screen screen;  // the device screen the app believes it has
    // The session's sound is mixed and written here; without it nothing is mixed.
    std::optional<std::filesystem::path> audio;
    // The rendered frames and screenshots written; without them nothing is drawn.
    FrameOutputOptions frameOutput;
    // The local date and time at frame 0; the real one when empty.
    std::optional<LocalDateTime> date;
    // Holds the analytics secret; without it the environment may give one.
    std::optional<std::filesystem::path> analyticsSecretFile;
    // Pages are recognised in this camera source's frames (a video file, a
    // folder of numbered images or a V4L2 device), seen through this lens.
    std::optional<std::string> camera;
    CameraLens cameraLens;
    bool noGyroscope = false;  // the device has none
    // The seed of the engine's random numbers.
    uint32_t seed = RandomSource::defaultSeed;
    // What the user answers when asked for a permission ("camera", "storage");
    // one not named is granted. Those in `tap` the user answers by tapping
    // the dialog; until then it stays up.
    std::vector<std::string> grant, deny, tap;
};

// Where the app's own content folder may be, in the order searched: beside
// the program as installed (PREFIX/share/bookar/content for PREFIX/bin/bookar),
// then the source tree's folder the program was built from.
std::vector<std::filesystem::path> builtInContentPlaces();
// The first of those that holds scenes (the last one when none does).
std::filesystem::path builtInContent();
// Where the data folder is when none is given: $XDG_DATA_HOME/bookar when
// that is an absolute path, else ~/.local/share/bookar; without HOME,
// ./bookar-data, which it says in one line on err.
std::filesystem::path defaultDataFolder(std::ostream& err);

class Engine;

// A live front end of a run, such as a window: it feeds the user's input and
// shows every frame, and paces the run at its display's rate.
class RunFrontEnd {
public:
    virtual ~RunFrontEnd() = default;
    // In each frame's input phase, after the input file's events.
    virtual void frameInput(Engine& engine) = 0;
    // After each frame: shows it and waits for the display's next refresh.
    virtual void showFrame(Engine& engine) = 0;
};

// Returns the exit code: 0, 2 for options that cannot go together, or 1,
// each with a message on err. With a front end every frame is drawn.
int runApp(const RunOptions& options, std::ostream& out, std::ostream& err, RunFrontEnd* frontEnd = nullptr);

}  // namespace bookar
