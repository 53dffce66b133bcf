#include "platform/render/camera.h"

#include "platform/core/engine.h"

#include "platform/core/game_object.h"
#include "platform/render/renderer.h"
#include "platform/core/world.h"

namespace bookar {

void Camera::describe(TypeBuilder<Camera>& type) { type.name("Camera").field("cullingMask", &Camera::cullingMask); }

bool Camera::draws(const Renderer& renderer) const {
    return isActiveAndEnabled() && renderer.isActiveAndEnabled() && cullingMask.contains(renderer.gameObject().layer);
}

Camera* mainCamera(const World& world) {
    Camera* found = nullptr;
    world.forEachObject([&](GameObject& object) {
        if (found || !object.activeInHierarchy() || object.tag != "MainCamera") return;
        for (Camera* camera : object.getComponents<Camera>())
            if (!found && camera->enabled()) found = camera;
    });
    return found;
}

}  // namespace bookar
