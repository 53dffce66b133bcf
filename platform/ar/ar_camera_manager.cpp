/*
 * Joins the AR source while enabled; each update copies the source's light estimate into a reused
 * argument and raises frameReceived with it.
 */
#include "platform/ar/ar_camera_manager.h"

#include "platform/core/engine.h"

namespace bookar {

void ARCameraManager::describe(TypeBuilder<ARCameraManager>& type) { type.name("ARCameraManager"); }

void ARCameraManager::onEnable() { engine().system<ARSource>().join(*this); }

void ARCameraManager::onDisable() { engine().system<ARSource>().leave(*this); }

void ARCameraManager::update(const ARSource& source) {
    frame_.lightEstimation = source.lightEstimate;
    frameReceived.raise(engine().world, frame_);
}

}  // namespace bookar
