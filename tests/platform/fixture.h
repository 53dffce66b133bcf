/*
 * Lets a test write scenes, build an engine and step it by hand. The order matters: scene files go
 * into the content folder, start() builds the engine over both folders, and only then can frames()
 * run. The journal is one list for the whole process, so start() empties it to keep earlier lines
 * out of the next run.
 */
#pragma once
// A fresh engine over temporary content and data folders, stepped with an
// exact clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace bookar::testing {

class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        path = std::filesystem::temp_directory_path() /
               ("bookar-test-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        // With an error code, a file that cannot be removed is ignored; an exception leaving a
        // destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    void write(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    std::filesystem::path path;
};

// Components append "object:event" lines here.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

class EngineTest : public ::testing::Test {
protected:
    void writeScene(const std::string& name, const std::string& objectsJson) {
        content.write("scenes/" + name + ".json", "{\"scene\": \"" + name + "\", \"objects\": " + objectsJson + "}");
    }
    Engine& start(double frameTime = 0.02) {
        EngineOptions options;
        options.contentFolders = {content.path};
        options.dataFolder = data.path;
        options.clock = std::make_unique<ExactClock>(frameTime);
        engine = std::make_unique<Engine>(std::move(options));
        engine->log.keep = true;
        journal().clear();
        return *engine;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine->frame();
    }
    // Members are destroyed in reverse order, so the engine goes before the folders it works on.
    TempFolder content, data;
    std::unique_ptr<Engine> engine;
};

}  // namespace bookar::testing
