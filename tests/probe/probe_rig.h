#pragma once
// The probe's parts in a scene of their own: the rover with its camera
// head, the on-board rig and camera, the frame overlay, the beam, the
// switch with its toggle and click, three sticks, the elevator and the
// flight over the land. Frames last 0.02 s.
#include <string>

#include "platform/animation/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/value_control.h"
#include "probe/probe_components.h"
#include "support/engine_fixture.h"
#include "touch/ZenuJoystickNew.h"
#include "touch/touch_components.h"

namespace bookar::test_support {

inline const std::string probeObjects = R"(
  {"id": "rover", "name": "Rover", "components": [{"type": "Rigidbody", "fields": {"useGravity": false}},
                                                  {"type": "BoxCollider"}]},
  {"id": "head", "name": "CameraHead", "parent": "rover", "transform": {"euler": [0, 30, 0]}},
  {"id": "rig", "name": "OnBoardCamera", "parent": "head", "transform": {"euler": [0, 90, 0]},
   "components": [{"type": "onBoardCameraController", "enabled": false, "fields": {
       "CameraController": {"object": "pan"}, "CameraZoom": {"object": "zoom"},
       "CameraRotator": {"object": "rotator"}, "CameraReal": {"object": "view"},
       "minZoom": 30, "maxZoom": 60}}]},
  {"id": "rotator", "name": "Rotator", "parent": "rig"},
  {"id": "view", "name": "View", "parent": "rotator",
   "components": [{"type": "Camera", "enabled": false, "fields": {"fieldOfView": 90}}]},
  {"id": "overlay", "name": "Overlay"},
  {"id": "frame", "name": "Frame", "parent": "overlay", "active": false},
  {"id": "beam", "name": "Beam", "layer": 31},
  {"id": "switch", "name": "Switch", "components": [
      {"type": "AudioSource", "fields": {"clip": "Sounds/Probe/click"}},
      {"type": "onBoardCameraScript", "fields": {
          "cameraCheck": {"object": "cameraToggle"}, "cameraSound": {"object": "switch"},
          "onBoardCamera": {"object": "rig"}, "cameraHead": {"object": "head"}, "rover": {"object": "rover"},
          "RealCamera": {"object": "view"}, "cameraFrame": {"object": "frame"}, "laserOn": {"object": "beam"}}}]},
  {"id": "cameraToggle", "name": "CameraToggle", "components": [
      {"type": "Toggle", "fields": {"target": {"object": "switch"}, "handler": "OnCameraState"}}]},
  {"id": "laserButton", "name": "LaserButton", "components": [
      {"type": "Button", "fields": {"target": {"object": "switch"}, "handler": "OnLaserClicked"}}]},
  {"id": "pan", "name": "PanStick", "components": [{"type": "ZenuJoystickNew"}]},
  {"id": "zoom", "name": "ZoomStick", "components": [{"type": "ZenuJoystickNew"}]},
  {"id": "flightStick", "name": "FlightStick", "components": [{"type": "ZenuJoystickNew"}]},
  {"id": "land", "name": "Land"},
  {"id": "plane", "name": "MarsPlane"},
  {"id": "flight", "name": "Flight", "components": [{"type": "control", "fields": {
      "Joystick": {"object": "flightStick"}, "Land": {"object": "land"}, "MarsPlane": {"object": "plane"}}}]})";

// Whether two rotations turn alike, to within a thousandth of a degree or so.
inline bool turnsAlike(Quat a, Quat b) {
    return glm::distance(a * axis::right, b * axis::right) < 2e-5f && glm::distance(a * axis::up, b * axis::up) < 2e-5f;
}

class ProbeTest : public EngineTestWith<registerProbeComponents, registerTouchComponents> {
protected:
    // The probe's objects and `more` (a JSON list's elements, or empty), over
    // the built-in content's resources.
    void load(const std::string& more = "") {
        writeScene("probe", "[" + probeObjects + (more.empty() ? "" : ",") + more + "]");
        start({.contentFolders = {std::filesystem::path(BOOKAR_SOURCE_DIR) / "content", content.path}});
        ASSERT_TRUE(engine->scenes.load("probe"));
        frames(1);
    }
    GameObject& object(const std::string& name) { return *engine->find(name); }
    // Found through its parent, as it may be inactive.
    GameObject& cameraFrame() { return object("Overlay").transform.find("Frame")->gameObject(); }
    template <class T>
    T& component(const std::string& name) {
        return *object(name).getComponent<T>();
    }
    // Frames until the game time has moved on by `seconds`.
    void wait(double seconds) {
        const double until = engine->time.time + seconds - 1e-6;
        while (engine->time.time < until) engine->frame();
    }
    void toggleCamera(bool on) { component<Toggle>("CameraToggle").setIsOn(on); }
    void setStick(const std::string& name, Vec2 position) { component<ZenuJoystickNew>(name).position = position; }
    float fieldOfView() { return component<Camera>("View").fieldOfView; }
};

}  // namespace bookar::test_support
