#pragma once
// The rover's on-board camera switch and laser button. Switching on shows
// the frame overlay, then after 0.5 s plays the click, holds the rover
// still, enables the on-board camera and tips the rig down by 90 about its
// own X axis, then after another 0.5 s hands the sticks to the rig's
// controller. Switching off puts the rig and head back at once and the rest
// after 0.5 s. Each change starts a routine of its own; one already running
// goes on, so changes within 0.5 s interleave their steps.
#include "platform/base/rotation.h"
#include "platform/core/component.h"

namespace bookar {

class AudioSource;
class Camera;
class GameObject;
class Toggle;

class onBoardCameraScript : public Component {
public:
    static void describe(TypeBuilder<onBoardCameraScript>& type);

    Ref<Toggle> cameraCheck;
    Ref<AudioSource> cameraSound;
    Ref<GameObject> onBoardCamera;  // the rig, with an onBoardCameraController
    Ref<GameObject> cameraHead;
    Ref<GameObject> rover;          // with a rigid body
    Ref<Camera> RealCamera;
    Ref<GameObject> cameraFrame;
    Ref<GameObject> laserOn;        // the beam: layer 1 while firing, else 31

    void onStart() override;
    void OnCameraState();
    void OnLaserClicked();
    void hideCamera();
    void showCamera();

private:
    Routine switchOn();
    Routine switchOff();
    Routine fireLaser();
    void setRoverKinematic(bool kinematic);
    void setControllerEnabled(bool enabled);
    Quat resetRotation_ = identityRotation();
};

}  // namespace bookar
