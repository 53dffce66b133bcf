#include "platform/core/scenes.h"

#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/core/scene_file.h"
#include "platform/core/world.h"

namespace bookar {

Scenes::Scenes(World& world, Registry& registry, const ContentIndex& content, Log& log)
    : world(world), registry(registry), content(content), log(log) {}

Scenes::~Scenes() = default;

bool Scenes::exists(std::string_view name) const { return content.sceneFile(name).has_value(); }

bool Scenes::request(std::string_view name, int extraFrames) {
    auto file = content.sceneFile(name);
    if (!file) {
        log.error("cannot load scene \"" + std::string(name) + "\": no scene of that name");
        return false;
    }
    std::vector<GameObject*> staged;
    try {
        staged = stageSceneFile(*file, std::string(name), world, registry, content);
    } catch (const SceneFileError& e) {
        log.error("cannot load scene \"" + std::string(name) + "\": " + e.what());
        return false;
    }
    if (!pending.objects.empty()) world.discardStaged(pending.objects);
    pending = {std::string(name), std::move(staged), currentFrame + 1 + extraFrames};
    return true;
}

void Scenes::applyPending(int64_t frame) {
    if (pending.name.empty() || frame < pending.readyFrame) return;
    Pending next = std::move(pending);
    pending = {};
    world.destroySceneObjects();
    active = next.name;
    log.info("scene loaded: " + active);
    world.commitStaged(next.objects);
}

}  // namespace bookar
