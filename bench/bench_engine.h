#pragma once
// An engine over a fresh, empty data folder for the benchmark programs, with
// the default exact clock at 60 frames per second.
#include <filesystem>
#include <random>
#include <string>

#include "platform/engine.h"

namespace bookar::bench {

class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        path = std::filesystem::temp_directory_path() /
               ("bookar-bench-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::filesystem::path path;
};

inline EngineOptions optionsOver(const std::filesystem::path& dataFolder) {
    EngineOptions options;
    options.dataFolder = dataFolder;
    return options;
}

// The folder outlives the engine that keeps its settings file open.
struct BenchEngine {
    TempFolder data;
    Engine engine{optionsOver(data.path)};
};

}  // namespace bookar::bench
