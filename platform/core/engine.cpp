#include "platform/core/engine.h"

#include <atomic>
#include <stdexcept>

#include "platform/core/content.h"
#include "platform/core/engine_options.h"
#include "platform/core/message_argument.h"
#include "platform/core/world.h"
#include "platform/services/desktop_mail.h"
#include "platform/services/desktop_services.h"
#include "platform/services/input.h"
#include "platform/services/local_time.h"
#include "platform/services/settings.h"
#include "platform/services/web_request.h"

namespace bookar {

struct Engine::Parts {
    Parts(Engine& engine, EngineOptions& options)
        : world(engine, registry, engine.log, engine.routines),
          content(std::move(options.contentFolders)),
          settings(options.dataFolder, [&engine](const std::string& problem) { engine.log.error(problem); }),
          services(std::move(options.services)),
          clock(options.clock ? std::move(options.clock) : std::make_unique<ExactClock>()),
          dataFolder(options.dataFolder.string()) {}

    Registry registry;
    World world;
    ContentIndex content;
    Settings settings;
    Web web;
    Input input;
    Services services;
    std::unique_ptr<Clock> clock;
    std::string dataFolder;
};

Engine::Engine(EngineOptions options)
    : app(std::move(options.app)),
      routines([this] { return time.time; },
               [this](RoutineOwner& owner, std::exception_ptr error) {
                   world.reportError(static_cast<Component&>(owner), error);  // only components own routines
               }),
      parts_(std::make_unique<Parts>(*this, options)),
      registry(parts_->registry),
      world(parts_->world),
      content(parts_->content),
      settings(parts_->settings),
      web(parts_->web),
      input(parts_->input),
      scenes(world, registry, content, log) {
    Services& services = parts_->services;
    const std::filesystem::path folder = parts_->dataFolder;
    if (!services.dialogs) services.dialogs = std::make_unique<DesktopDialogs>(deviceRecord);
    if (!services.browser) services.browser = std::make_unique<DesktopBrowser>(deviceRecord);
    if (!services.gallery) services.gallery = std::make_unique<DesktopGallery>(deviceRecord, folder);
    if (!services.mail) services.mail =
            std::make_unique<DesktopMail>(deviceRecord, folder, [this] { return system<LocalTime>().now(); });
}

Engine::~Engine() {
    world.destroyAll();
}

Dialogs& Engine::dialogs() { return *parts_->services.dialogs; }
Browser& Engine::browser() { return *parts_->services.browser; }
Gallery& Engine::gallery() { return *parts_->services.gallery; }
Mail& Engine::mail() { return *parts_->services.mail; }
Clock& Engine::clock() { return *parts_->clock; }
const std::string& Engine::dataFolder() const { return parts_->dataFolder; }

size_t system_detail::nextSlot() {
    static std::atomic<size_t> count = 0;
    return count++;
}

System& Engine::addSystem(std::unique_ptr<System> system, size_t slot, std::initializer_list<Phase> phases) {
    if (findSystem(slot)) throw std::logic_error("a second system of one type");
    if (systemsBySlot_.size() <= slot) systemsBySlot_.resize(slot + 1, nullptr);
    systemsBySlot_[slot] = system.get();
    for (Phase phase : phases) systemsByPhase_[static_cast<size_t>(phase)].push_back(system.get());
    systems_.push_back(std::move(system));
    return *systems_.back();
}

void Engine::throwNoSystem() { throw std::logic_error("the engine has no system of that type"); }

void Engine::runPhase(Phase phase) {
    for (System* system : systemsByPhase_[static_cast<size_t>(phase)]) system->run(phase);
}

// The order of one frame:
//   1. the clock advances; a pending scene switch happens
//   2. before-first-frame calls (onStart) of components not yet started;
//      then the host's frame input (frameInput)
//   3. zero or more physics steps, each: per-step calls, the simulation and
//      its trigger calls; the frame duration reads as the fixed step here
//   4. web requests that ended are published; input: this frame's keys
//      and touches
//   5. tracking: the AR framework's update, which raises its events
//   6. per-frame calls (onFrame)
//   7. routines whose wait is over
//   8. UI toolkit tweens, animation, particles, audio
//   9. late calls (onLateFrame)
//  10. rendering
//  11. the GUI systems' pass begins; immediate-mode GUI passes (onGui)
//  12. routines waiting for the end of the frame; the systems' end of frame
//  13. objects and components destroyed during the frame go
// Systems work at the phases of steps 3, 5, 8, 10, 11 and 12, in the order
// they were added.
void Engine::frame() {
    double duration = parts_->clock->nextFrameDuration();
    ++time.frameCount;
    time.frameDuration = static_cast<float>(duration);
    time.time += duration;
    time.realtimeSinceStartup = parts_->clock->realTime();
    time.smoothDeltaTime = time.frameCount == 0
                               ? time.frameDuration
                               : time.smoothDeltaTime + 0.2f * (time.frameDuration - time.smoothDeltaTime);
    scenes.currentFrame = time.frameCount;

    scenes.applyPending(time.frameCount);
    world.runStart();
    if (frameInput) frameInput();

    // Steps are counted, not summed, so that a whole number of frames of the
    // step length runs exactly that many steps.
    constexpr double tolerance = 1e-9;
    while ((fixedSteps_ + 1) * static_cast<double>(time.fixedDeltaTime) <= time.time + tolerance) {
        ++fixedSteps_;
        time.fixedTime = fixedSteps_ * static_cast<double>(time.fixedDeltaTime);
        time.inFixedStep = true;
        world.runFixedStep();
        runPhase(Phase::PhysicsStep);
        time.inFixedStep = false;
    }

    web.update();
    input.beginFrame(time.frameDuration);
    runPhase(Phase::Tracking);
    world.runFrame();
    routines.resumeFramePass();
    runPhase(Phase::Animation);
    world.runLateFrame();
    runPhase(Phase::Render);
    runPhase(Phase::Gui);
    world.runGui();
    routines.resumeEndOfFramePass();
    runPhase(Phase::EndOfFrame);
    world.flushDestroyed();
    recordSleepTimeout();
}

// The phone keeps its screen on, or lets it dim, as the app asks; the
// desktop has no such setting and records what the phone would do.
void Engine::recordSleepTimeout() {
    if (app.sleepTimeout == recordedSleepTimeout_) return;
    recordedSleepTimeout_ = app.sleepTimeout;
    if (app.sleepTimeout == SleepTimeout::NeverSleep)
        deviceRecord.record("screen stays on");
    else if (app.sleepTimeout == SleepTimeout::SystemSetting)
        deviceRecord.record("screen sleeps as the system sets");
    else
        deviceRecord.record("screen sleeps after " + std::to_string(app.sleepTimeout) + " s");
}

void Engine::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    world.runAppQuit();
    world.destroyAll();
}

bool Engine::sendMessage(GameObject& object, std::string_view name) { return sendMessage(object, name, {}); }

bool Engine::sendMessage(GameObject& object, std::string_view name, const MessageArgument& argument) {
    bool handled = false;
    // Handlers may add components; those are not part of this message.
    const size_t known = object.components().size();
    for (size_t i = 0; i < known && i < object.components().size(); ++i) {
        Component& component = *object.components()[i];
        auto handler = component.type().handlers.find(name);
        if (handler == component.type().handlers.end()) continue;
        handled = true;
        world.guarded(component, [&] { handler->second(component, argument); });
    }
    if (!handled)
        log.error("message \"" + std::string(name) + "\" has no receiver on \"" + object.path() + "\"");
    return handled;
}

GameObject& Engine::createObject(std::string name, Transform* parent) {
    return world.createObject(std::move(name), parent);
}

GameObject& Engine::instantiate(const GameObject& original, Vec3 position, Quat rotation) {
    return world.instantiate(original, position, rotation);
}

void Engine::destroy(GameObject& object) { world.destroy(object); }
void Engine::destroy(GameObject& object, float seconds) { world.destroy(object, seconds); }
void Engine::destroy(Component& component) { world.destroy(component); }
void Engine::keepAcrossLoads(GameObject& object) { world.keepAcrossLoads(object); }
GameObject* Engine::find(std::string_view name) const { return world.find(name); }
GameObject* Engine::findWithTag(std::string_view tag) const { return world.findWithTag(tag); }

}  // namespace bookar
