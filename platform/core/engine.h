#pragma once
// The engine: the open scenes, their lifecycle and the frame loop, with the
// services components reach through `engine()`.
#include <array>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/log.h"
#include "platform/base/routine.h"
#include "platform/base/system.h"
#include "platform/base/time.h"
#include "platform/core/content.h"
#include "platform/core/registry.h"
#include "platform/core/scenes.h"
#include "platform/core/world.h"
#include "platform/services/app.h"
#include "platform/services/device_record.h"
#include "platform/services/input.h"
#include "platform/services/services.h"
#include "platform/services/settings.h"
#include "platform/services/web_request.h"

namespace bookar {

struct EngineOptions {
    std::vector<std::filesystem::path> contentFolders;
    std::filesystem::path dataFolder;  // holds the stored settings
    std::unique_ptr<Clock> clock;      // an ExactClock at 60 frames per second when empty
    App app;
    Services services;  // the desktop implementation of each one left empty
};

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
    DeviceRecord deviceRecord;  // what the desktop services showed or did
    Registry registry;
    Routines routines;
    World world;
    ContentIndex content;
    Scenes scenes;
    Settings settings;
    Web web;

    Dialogs& dialogs() { return *services_.dialogs; }
    Browser& browser() { return *services_.browser; }
    Gallery& gallery() { return *services_.gallery; }
    Mail& mail() { return *services_.mail; }

    // Runs one whole frame.
    void frame();
    // Called in every frame right after the start calls, before the physics
    // steps and input: where a host feeds the frame's scripted events, so
    // that they reach the objects of a scene switched to in that frame.
    std::function<void()> frameInput;
    // The app quits: app-quit calls, then every object is destroyed. Once.
    void shutdown();

    Clock& clock() { return *clock_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }

    // Adds a system that runs at the given phases, after the systems added
    // before it. One of each type.
    template <class S>
    S& addSystem(std::unique_ptr<S> system, std::initializer_list<Phase> phases);
    // The system of that type; throws std::logic_error when there is none.
    template <class S>
    S& system() const;

    // Conveniences over the world.
    GameObject& createObject(std::string name, Transform* parent = nullptr) {
        return world.createObject(std::move(name), parent);
    }
    GameObject& instantiate(const GameObject& original, Vec3 position, Quat rotation) {
        return world.instantiate(original, position, rotation);
    }
    void destroy(GameObject& object) { world.destroy(object); }
    void destroy(GameObject& object, float seconds) { world.destroy(object, seconds); }
    void destroy(Component& component) { world.destroy(component); }
    void keepAcrossLoads(GameObject& object) { world.keepAcrossLoads(object); }
    GameObject* find(std::string_view name) const { return world.find(name); }
    GameObject* findWithTag(std::string_view tag) const { return world.findWithTag(tag); }

    // Runs every handler of that name on the object's components; with none,
    // logs an error. Returns whether any ran.
    bool sendMessage(GameObject& object, std::string_view name, const MessageArgument& argument = {});

private:
    void runPhase(Phase phase);
    System& addSystem(std::unique_ptr<System> system, size_t slot, std::initializer_list<Phase> phases);
    System* findSystem(size_t slot) const { return slot < systemsBySlot_.size() ? systemsBySlot_[slot] : nullptr; }
    [[noreturn]] static void throwNoSystem();

    Services services_;
    std::unique_ptr<Clock> clock_;
    std::filesystem::path dataFolder_;
    std::vector<std::unique_ptr<System>> systems_;
    std::vector<System*> systemsBySlot_;
    std::array<std::vector<System*>, static_cast<size_t>(Phase::Count)> systemsByPhase_;
    void recordSleepTimeout();

    int64_t fixedSteps_ = 0;
    int recordedSleepTimeout_ = SleepTimeout::SystemSetting;
    bool shutDown_ = false;
};

template <class S>
S& Engine::addSystem(std::unique_ptr<S> system, std::initializer_list<Phase> phases) {
    return static_cast<S&>(addSystem(std::move(system), system_detail::slotOf<S>(), phases));
}

template <class S>
S& Engine::system() const {
    System* found = findSystem(system_detail::slotOf<S>());
    if (!found) throwNoSystem();
    return static_cast<S&>(*found);
}

}  // namespace bookar
