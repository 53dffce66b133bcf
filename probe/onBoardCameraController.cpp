/*
 * Each frame the pan stick turns the rig and the zoom stick changes the camera's field of view.
 * Both are steps added to what is already there, so a held stick keeps moving the view and a
 * centred one leaves it. The reset handler sets the field of view directly.
 */
#include "probe/onBoardCameraController.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/render/camera.h"
#include "touch/ZenuJoystickNew.h"

namespace bookar {

void onBoardCameraController::describe(TypeBuilder<onBoardCameraController>& type) {
    type.name("onBoardCameraController")
        .field("CameraController", &onBoardCameraController::CameraController)
        .field("CameraZoom", &onBoardCameraController::CameraZoom)
        .field("CameraRotator", &onBoardCameraController::CameraRotator)
        .field("CameraReal", &onBoardCameraController::CameraReal)
        .field("minZoom", &onBoardCameraController::minZoom)
        .field("maxZoom", &onBoardCameraController::maxZoom)
        .handler("rotatorReset", &onBoardCameraController::rotatorReset);
}

void onBoardCameraController::onFrame() {
    Movement_ = CameraController->position.x;
    CameraRotator->transform.rotate(axis::up, Movement_, Space::World);
    // Negated so that up narrows: a stick at 0.5 takes a field of view of 60 to 59.5.
    ZoomValue_ = -CameraZoom->position.y;
    Camera& camera = *CameraReal;
    // The lower bound first, so that bounds given the wrong way round give
    // minZoom rather than undefined behaviour.
    float zoomed = camera.fieldOfView + ZoomValue_;
    if (zoomed < minZoom)
        zoomed = minZoom;
    else if (zoomed > maxZoom)
        zoomed = maxZoom;
    camera.fieldOfView = zoomed;
}

// Stored without the clamp; the next onFrame brings it within the bounds.
void onBoardCameraController::rotatorReset() { CameraReal->fieldOfView = 90; }

}  // namespace bookar
