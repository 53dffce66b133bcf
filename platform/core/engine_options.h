#pragma once
// What an engine is made with: its content, where it stores its data, its
// clock, the app's facts and the platform services.
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/base/time.h"
#include "platform/services/app.h"
#include "platform/services/services.h"

namespace bookar {

struct EngineOptions {
    std::vector<std::filesystem::path> contentFolders;
    std::filesystem::path dataFolder;  // holds the stored settings
    std::unique_ptr<Clock> clock;      // an ExactClock at 60 frames per second when empty
    App app;
    Services services;  // the desktop implementation of each one left empty
};

}  // namespace bookar
