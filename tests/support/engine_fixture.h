#pragma once
// An engine over temporary folders, stepped with an exact clock, for tests
// that drive components through scene files the way the app does. It knows
// the engine's own types, the probe and the components of the folders a test
// names, so a test program links no folder it does not test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/engine_options.h"
#include "platform/core/world.h"
#include "platform/registration.h"
#include "platform/services/web_request.h"
#include "support/temp_folder.h"

namespace bookar::test_support {

// What the probes saw, in order: "PATH:start" and "PATH:frame N".
inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

// Notes its own start and every frame it runs, so a test can tell for how
// many frames a scene stayed on.
class Probe : public Component {
public:
    static void describe(TypeBuilder<Probe>& type) { type.name("Probe"); }
    void onStart() override { journal().push_back(gameObject().path() + ":start"); }
    void onFrame() override {
        journal().push_back(gameObject().path() + ":frame " + std::to_string(engine().time.frameCount));
    }
};

inline int framesSeenBy(std::string_view path) {
    int count = 0;
    for (const std::string& line : journal())
        if (line.starts_with(std::string(path) + ":frame ")) ++count;
    return count;
}

// The names of the "scene loaded: NAME" lines, in order.
inline std::vector<std::string> loadedScenes(const Log& log) {
    constexpr std::string_view prefix = "scene loaded: ";
    std::vector<std::string> names;
    for (const LogLine& line : log.lines)
        if (line.level == LogLevel::Info && line.text.starts_with(prefix)) names.push_back(line.text.substr(prefix.size()));
    return names;
}

struct RigOptions {
    std::vector<std::filesystem::path> contentFolders = {};  // EngineTest: its own folder when empty
    Platform platform = Platform::Android;
    std::string systemLanguage = "English";
};

// One folder's registration of its component types, as in shell/shell_components.h.
using RegisterComponents = void (*)(Registry&);

// An engine with the probe and the given folders' components, keeping its log.
inline std::unique_ptr<Engine> makeEngine(const std::filesystem::path& dataFolder, RigOptions rig,
                                          std::initializer_list<RegisterComponents> components = {}) {
    EngineOptions options;
    options.contentFolders = std::move(rig.contentFolders);
    options.dataFolder = dataFolder;
    options.clock = std::make_unique<ExactClock>(0.02);
    options.app.platform = rig.platform;
    options.app.systemLanguage = rig.systemLanguage;
    auto engine = std::make_unique<Engine>(std::move(options));
    addPlatformParts(*engine);
    engine->log.keep = true;
    for (RegisterComponents registerFolder : components) registerFolder(engine->registry);
    engine->registry.add<Probe>();
    journal().clear();
    return engine;
}

// A test over its own content folder (filled by the test) and data folder, on
// an engine with these folders' components: EngineTestWith<registerShellComponents>.
template <RegisterComponents... components>
class EngineTestWith : public ::testing::Test {
protected:
    Engine& start(RigOptions rig = {}) {
        if (rig.contentFolders.empty()) rig.contentFolders = {content.path};
        engine = makeEngine(data.path, std::move(rig), {components...});
        return *engine;
    }
    void writeScene(const std::string& name, const std::string& objectsJson) {
        content.writeScene(name, objectsJson);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine->frame();
    }
    // Steps until the named scene is the active one, for at most `limit`
    // frames. Web requests in flight finish (in real time) before each frame,
    // so the frame a routine sees an answer in does not hang on the network.
    bool runUntilActive(std::string_view scene, int limit) {
        for (int i = 0; i < limit && engine->scenes.activeName() != scene; ++i) {
            engine->web.settle(10);
            engine->frame();
        }
        return engine->scenes.activeName() == scene;
    }

    TempFolder content, data;
    std::unique_ptr<Engine> engine;
};

// On the engine's own types and the probe alone.
using EngineTest = EngineTestWith<>;

}  // namespace bookar::test_support
