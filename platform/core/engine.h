#pragma once
// The engine: the open scenes, their lifecycle and the frame loop, with the
// services components reach through `engine()`. The parts that cost little
// to compile are held here; the others (the world, the registry, the
// content, the settings, web requests and input) are only declared, and a
// file that uses one includes its header (core/world.h for `engine().world`,
// services/input.h for `engine().input`...), so that a component's file
// compiles only the parts it uses. An engine is made from EngineOptions
// (core/engine_options.h).
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/log.h"
#include "platform/base/math_fwd.h"
#include "platform/base/routine.h"
#include "platform/base/system.h"
#include "platform/base/time.h"
#include "platform/core/scenes.h"
#include "platform/services/app.h"
#include "platform/services/device_record.h"

namespace bookar {

class Browser;
class Component;
class ContentIndex;
class Dialogs;
class Gallery;
class GameObject;
class Input;
class Mail;
class Registry;
class Settings;
class Transform;
class Web;
class World;
struct EngineOptions;
struct MessageArgument;

class Engine {
public:
    // Throws SettingsError when the data folder cannot hold the settings.
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The parts, declared in the order they are made.
    Log log;
    Time time;
    App app;
    DeviceRecord deviceRecord;  // what the desktop services showed or did
    Routines routines;

private:
    // The parts referred to below, the services and the clock.
    struct Parts;
    std::unique_ptr<Parts> parts_;

public:
    Registry& registry;
    World& world;
    ContentIndex& content;
    Settings& settings;
    Web& web;
    Input& input;
    Scenes scenes;

    Dialogs& dialogs();
    Browser& browser();
    Gallery& gallery();
    Mail& mail();

    // Runs one whole frame.
    void frame();
    // Called in every frame right after the start calls, before the physics
    // steps and input: where a host feeds the frame's scripted events, so
    // that they reach the objects of a scene switched to in that frame.
    std::function<void()> frameInput;
    // The app quits: app-quit calls, then every object is destroyed. Once.
    void shutdown();

    Clock& clock();
    // The folder of the stored settings and the app's other files, as a path's text.
    const std::string& dataFolder() const;

    // Adds a system that runs at the given phases, after the systems added
    // before it. One of each type.
    template <class S>
    S& addSystem(std::unique_ptr<S> system, std::initializer_list<Phase> phases);
    // The system of that type; throws std::logic_error when there is none.
    template <class S>
    S& system() const;

    // Conveniences over the world.
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    GameObject& instantiate(const GameObject& original, Vec3 position, Quat rotation);
    void destroy(GameObject& object);
    void destroy(GameObject& object, float seconds);
    void destroy(Component& component);
    void keepAcrossLoads(GameObject& object);
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;

    // Runs every handler of that name on the object's components; with none,
    // logs an error. Returns whether any ran. The argument is for handlers
    // that take one (core/message_argument.h).
    bool sendMessage(GameObject& object, std::string_view name);
    bool sendMessage(GameObject& object, std::string_view name, const MessageArgument& argument);

private:
    void runPhase(Phase phase);
    System& addSystem(std::unique_ptr<System> system, size_t slot, std::initializer_list<Phase> phases);
    System* findSystem(size_t slot) const { return slot < systemsBySlot_.size() ? systemsBySlot_[slot] : nullptr; }
    [[noreturn]] static void throwNoSystem();
    void recordSleepTimeout();

    std::vector<std::unique_ptr<System>> systems_;
    std::vector<System*> systemsBySlot_;
    std::array<std::vector<System*>, static_cast<size_t>(Phase::Count)> systemsByPhase_;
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
