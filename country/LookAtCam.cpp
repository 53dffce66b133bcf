/*
 * Turns the object towards the main camera's current position on every frame, with v as the up
 * direction, and requires a main camera to exist.
 */
#include "country/LookAtCam.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace bookar {

void LookAtCam::describe(TypeBuilder<LookAtCam>& type) { type.name("LookAtCam").field("v", &LookAtCam::v); }

void LookAtCam::onFrame() {
    Camera* camera = mainCamera(engine().world);
    if (!camera) throwMissingReference("camera");
    transform().lookAt(camera->transform().position(), v);
}

}  // namespace bookar
