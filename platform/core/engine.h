#pragma once
// The engine: the open scenes, their lifecycle and the frame loop, with the
// services components reach through `engine()`.
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation.h"
#include "platform/ar/ar_source.h"
#include "platform/services/app.h"
#include "platform/core/content.h"
#include "platform/services/device.h"
#include "platform/services/input.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"
#include "platform/core/scenes.h"
#include "platform/services/settings.h"
#include "platform/core/time.h"
#include "platform/ui/tween_position.h"
#include "platform/services/web_request.h"
#include "platform/core/world.h"

namespace bookar {

struct EngineOptions {
    std::vector<std::filesystem::path> contentFolders;
    std::filesystem::path dataFolder;  // holds the stored settings
    std::unique_ptr<Clock> clock;      // an ExactClock at 60 frames per second when empty
    App app;
};

// Points in the frame where engine subsystems (physics, tracking, animation,
// rendering) do their work.
enum class Phase { PhysicsStep, Tracking, Animation, Render, Count };

class Engine {
public:
    // Throws SettingsError when the data folder cannot hold the settings.
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Log log;
    Time time;
    App app;
    Input input;
    Device device;
    Registry registry;
    Routines routines;
    World world;
    ContentIndex content;
    Scenes scenes;
    Settings settings;
    Tweens tweens;
    AnimationSystem animations;
    Web web;
    ARSource ar;  // what AR tracking sees; no tracking in development mode

    // Runs one whole frame.
    void frame();
    // The app quits: app-quit calls, then every object is destroyed. Once.
    void shutdown();

    Clock& clock() { return *clock_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    void addPhaseWork(Phase phase, std::function<void()> work);

    // Conveniences over the world.
    GameObject& createObject(std::string name, Transform* parent = nullptr) {
        return world.createObject(std::move(name), parent);
    }
    void destroy(GameObject& object) { world.destroy(object); }
    void destroy(Component& component) { world.destroy(component); }
    void keepAcrossLoads(GameObject& object) { world.keepAcrossLoads(object); }
    GameObject* find(std::string_view name) const { return world.find(name); }
    GameObject* findWithTag(std::string_view tag) const { return world.findWithTag(tag); }

    // Runs every handler of that name on the object's components; with none,
    // logs an error. Returns whether any ran.
    bool sendMessage(GameObject& object, std::string_view name, const MessageArgument& argument = {});

private:
    void runPhase(Phase phase);
    std::unique_ptr<Clock> clock_;
    std::filesystem::path dataFolder_;
    std::array<std::vector<std::function<void()>>, static_cast<size_t>(Phase::Count)> phaseWork;
    int64_t fixedSteps = 0;
    bool shutDown = false;
};

}  // namespace bookar
