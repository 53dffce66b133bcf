/*
 * Switches scenes in two steps: request() stages the new objects beside the running scene, and
 * applyPending() swaps them in once their frame comes. An empty name in pending_ means that
 * nothing waits.
 */
#include "platform/core/scenes.h"

#include "platform/base/log.h"
#include "platform/core/content.h"
#include "platform/core/scene_file.h"
#include "platform/core/world.h"

namespace bookar {

Scenes::Scenes(World& world, Registry& registry, const ContentIndex& content, Log& log)
    : world_(world), registry_(registry), content_(content), log_(log) {}

Scenes::~Scenes() = default;

bool Scenes::exists(std::string_view name) const { return content_.sceneFile(name).has_value(); }

bool Scenes::request(std::string_view name, int extraFrames) {
    auto file = content_.sceneFile(name);
    if (!file) {
        log_.error("cannot load scene \"" + std::string(name) + "\": no scene of that name");
        return false;
    }
    std::vector<GameObject*> staged;
    try {
        staged = stageSceneFile(*file, std::string(name), world_, registry_, content_);
    } catch (const SceneFileError& e) {
        log_.error("cannot load scene \"" + std::string(name) + "\": " + e.what());
        return false;
    }
    // Dropped only once the new file has staged, so a failed request leaves the older one pending.
    if (!pending_.objects.empty()) world_.discardStaged(pending_.objects);
    // Asked for in frame 10 with 2 extra frames, the switch is due at 13.
    pending_ = {std::string(name), std::move(staged), currentFrame + 1 + extraFrames};
    return true;
}

void Scenes::applyPending(int64_t frame) {
    if (pending_.name.empty() || frame < pending_.readyFrame) return;
    Pending next = std::move(pending_);
    // Cleared before any hook runs, so a load requested from one stays pending.
    pending_ = {};
    world_.destroySceneObjects();
    active_ = next.name;
    log_.info("scene loaded: " + active_);
    world_.commitStaged(next.objects);
}

}  // namespace bookar
