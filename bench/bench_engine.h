#pragma once
// An engine over a fresh, empty data folder for the benchmark programs, with
// the default exact clock at 60 frames per second.
#include <filesystem>
#include <random>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/engine_options.h"
#include "platform/core/world.h"
#include "platform/registration.h"
#include "support/temp_folder.h"

namespace bookar::bench {

using test_support::TempFolder;

inline EngineOptions optionsOver(const std::filesystem::path& dataFolder) {
    EngineOptions options;
    options.dataFolder = dataFolder;
    return options;
}

// The folder outlives the engine that keeps its settings file open.
struct BenchEngine {
    BenchEngine() { addPlatformParts(engine); }
    TempFolder data;
    Engine engine{optionsOver(data.path)};
};

}  // namespace bookar::bench
