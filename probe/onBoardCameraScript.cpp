/*
 * Runs the on-board camera's switch and the laser button as timed coroutines, with the toggle's
 * state choosing between switching on and off. Both directions work on the same rig, rover body,
 * camera and controller, and switching off undoes what switching on did. The laser routine shares
 * none of that: it only moves the beam object between two layers.
 */
#include "probe/onBoardCameraScript.h"

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/ui/value_control.h"
#include "probe/onBoardCameraController.h"

namespace bookar {

namespace {
constexpr int firingLayer = 1;
constexpr int idleLayer = 31;
constexpr float stepSeconds = 0.5f;
}  // namespace

void onBoardCameraScript::describe(TypeBuilder<onBoardCameraScript>& type) {
    type.name("onBoardCameraScript")
        .field("cameraCheck", &onBoardCameraScript::cameraCheck)
        .field("cameraSound", &onBoardCameraScript::cameraSound)
        .field("onBoardCamera", &onBoardCameraScript::onBoardCamera)
        .field("cameraHead", &onBoardCameraScript::cameraHead)
        .field("rover", &onBoardCameraScript::rover)
        .field("RealCamera", &onBoardCameraScript::RealCamera)
        .field("cameraFrame", &onBoardCameraScript::cameraFrame)
        .field("laserOn", &onBoardCameraScript::laserOn)
        .handler("OnCameraState", &onBoardCameraScript::OnCameraState)
        .handler("OnLaserClicked", &onBoardCameraScript::OnLaserClicked)
        .handler("hideCamera", &onBoardCameraScript::hideCamera)
        .handler("showCamera", &onBoardCameraScript::showCamera);
}

// Taken before the sticks can turn anything; switchOff puts the head back to this world rotation.
void onBoardCameraScript::onStart() { resetRotation_ = cameraHead->transform.rotation(); }

void onBoardCameraScript::OnCameraState() { startRoutine(cameraCheck->isOn ? switchOn() : switchOff()); }

void onBoardCameraScript::OnLaserClicked() { startRoutine(fireLaser()); }

void onBoardCameraScript::hideCamera() { RealCamera->setEnabled(false); }

void onBoardCameraScript::showCamera() { RealCamera->setEnabled(true); }

void onBoardCameraScript::setRoverKinematic(bool kinematic) {
    Ref<Rigidbody> body = rover->getComponent<Rigidbody>();
    body->isKinematic = kinematic;
}

void onBoardCameraScript::setControllerEnabled(bool enabled) {
    Ref<onBoardCameraController> controller = onBoardCamera->getComponent<onBoardCameraController>();
    controller->setEnabled(enabled);
}

Routine onBoardCameraScript::switchOn() {
    cameraFrame->setActive(true);
    co_await waitSeconds(stepSeconds);
    cameraSound->play();
    setRoverKinematic(true);
    RealCamera->setEnabled(true);
    // A relative turn, so it counts on the rig standing at its rest rotation, which switchOff
    // sets.
    onBoardCamera->transform.rotate(axis::right, 90, Space::Self);
    co_await waitSeconds(stepSeconds);
    setControllerEnabled(true);
}

Routine onBoardCameraScript::switchOff() {
    // An absolute rotation, so the tilt of 90 goes whatever was added to it since.
    onBoardCamera->transform.localRotation = fromEuler({0, 90, 0});
    cameraHead->transform.setRotation(resetRotation_);
    cameraFrame->setActive(false);
    co_await waitSeconds(stepSeconds);
    cameraSound->play();
    setControllerEnabled(false);
    RealCamera->setEnabled(false);
    setRoverKinematic(false);
    // Sent by name: the string must match the handler registered in onBoardCameraController's
    // describe. The controller is disabled by now, with no wait in between, so no stick step
    // follows the reset.
    engine().sendMessage(*onBoardCamera, "rotatorReset");
}

Routine onBoardCameraScript::fireLaser() {
    // laserTouch ignores rocks unless its beam object is on layer 1, so this wait is the time a
    // shot can hit.
    laserOn->layer = firingLayer;
    co_await waitSeconds(stepSeconds);
    laserOn->layer = idleLayer;
}

}  // namespace bookar
