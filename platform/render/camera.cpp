#include "platform/render/camera.h"

#include "platform/game_object.h"
#include "platform/renderer.h"

namespace bookar {

void Camera::describe(TypeBuilder<Camera>& type) { type.name("Camera").field("cullingMask", &Camera::cullingMask); }

bool Camera::draws(const Renderer& renderer) const {
    return isActiveAndEnabled() && renderer.isActiveAndEnabled() && cullingMask.contains(renderer.gameObject().layer);
}

}  // namespace bookar
