#include "platform/ar/ar_camera_manager.h"

#include "platform/ar/camera_crop.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"

namespace bookar {

void ARCameraManager::describe(TypeBuilder<ARCameraManager>& type) { type.name("ARCameraManager"); }

void ARCameraManager::onEnable() { engine().system<ARSource>().join(*this); }

void ARCameraManager::onDisable() { engine().system<ARSource>().leave(*this); }

void ARCameraManager::update(const ARSource& source) {
    // The camera's frame fills the view (the drawer cuts it to fit), so the
    // AR camera sees under the field of view of the part in view.
    const CameraImage* image = source.cameraImage();
    Camera* camera = getComponent<Camera>();
    if (image && camera) {
        const Rect view = camera->pixelRect();
        if (view.height > 0)
            if (std::optional<float> fieldOfView = filledFieldOfView(*image, view.width / view.height))
                camera->fieldOfView = *fieldOfView;
    }
    frame_.lightEstimation = source.lightEstimate;
    frameReceived.raise(engine().world, frame_);
}

}  // namespace bookar
