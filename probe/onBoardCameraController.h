#pragma once
// Pans and zooms the rover's on-board camera from two sticks, each frame
// and unscaled by its length: full sideways deflection of the pan stick
// turns the rig by 1 degree a frame about the world's vertical; pushing the
// zoom stick up narrows the field of view by up to 1 degree a frame, kept
// within minZoom … maxZoom.
#include "platform/core/component.h"

namespace bookar {

class Camera;
class GameObject;
class ZenuJoystickNew;

class onBoardCameraController : public Component {
public:
    static void describe(TypeBuilder<onBoardCameraController>& type);

    Ref<ZenuJoystickNew> CameraController;
    Ref<ZenuJoystickNew> CameraZoom;
    Ref<GameObject> CameraRotator;
    Ref<Camera> CameraReal;
    float minZoom = 0;
    float maxZoom = 0;

    void onFrame() override;
    // Back to the field of view the camera is switched on with.
    void rotatorReset();

private:
    float Movement_ = 0;
    float ZoomValue_ = 0;
};

}  // namespace bookar
