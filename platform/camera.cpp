/*
 * Registers the camera type and finds the main camera by walking the world's objects.
 */
#include "platform/camera.h"

#include "platform/world.h"

namespace bookar {

void Camera::describe(TypeBuilder<Camera>& type) { type.name("Camera"); }

Camera* mainCamera(const World& world) {
    Camera* found = nullptr;
    world.forEachObject([&](GameObject& object) {
        // The lambda cannot end the walk, so later objects are passed over once one is found.
        if (found || !object.activeInHierarchy() || object.tag != "MainCamera") return;
        for (Camera* camera : object.getComponents<Camera>())
            if (!found && camera->enabled()) found = camera;
    });
    return found;
}

}  // namespace bookar
