#pragma once
// `bookar run`: the app, headless, from its boot scene.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/services/app.h"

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
    // Holds the analytics secret; without it the environment may give one.
    std::optional<std::filesystem::path> analyticsSecretFile;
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

// Returns the exit code: 0, or 1 with a message on err.
int runApp(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace bookar
