// The on-board camera switch: its two routines with their 0.5 s steps, how
// they interleave when toggled within 0.5 s, and the laser button.
#include "platform/core/game_object.h"
#include "probe/onBoardCameraController.h"
#include "tests/probe/probe_rig.h"

namespace bookar::test_support {
namespace {

// Toggles the on-board camera at set times and compares the rig, controller, camera, rover and
// frame overlay with what the switch's routines should leave. The table test looks at the end
// state, four seconds after the start, and the next test at what has changed around each 0.5 s
// step. The last one follows the beam's layer, 1 while it fires and 31 otherwise, through two
// clicks. The two rotations here are the rig's local ones with the camera off and on.
const Quat offRig = fromEuler({0, 90, 0});
const Quat onRig = offRig * angleAxis(90, axis::right);

struct Toggling {
    double at;  // seconds after the start
    bool on;
};

struct SwitchCase {
    const char* name;
    std::vector<Toggling> toggles;
    // Four seconds after the start:
    Quat rig;
    bool controller, camera, kinematic, frame;
    float fieldOfView;
};

TEST_F(ProbeTest, TogglingTheCameraEndsInTheStateItsRoutinesLeaveInTimeOrder) {
    // The steps interleave by time. Off at 0.3 s finishes at 0.8 s, between the on routine's steps
    // at 0.5 s and 1 s, so the camera ends off but the controller on. On at 1.7 s has its steps at
    // 2.2 s and 2.7 s, both after the earlier off finished at 2 s.
    const SwitchCase cases[] = {
        {"on", {{0, true}}, onRig, true, true, true, true, 60},
        {"on, then off", {{0, true}, {1.5, false}}, offRig, false, false, false, false, 90},
        {"off then on ends as the first on did", {{0, true}, {1.5, false}, {2.5, true}}, onRig, true, true, true, true, 60},
        // The on routine turns the rig after the off routine reset it, and
        // enables the controller after the off routine disabled it; the
        // controller clamps the reset field of view at once.
        {"off 0.3 s after on", {{0, true}, {0.3, false}}, onRig, true, false, false, false, 60},
        {"on 0.2 s after off", {{0, true}, {1.5, false}, {1.7, true}}, onRig, true, true, true, true, 60},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        load();
        const double start = engine->time.time;
        for (const Toggling& t : c.toggles) {
            // Measured from the start, so that a frame overshot in one wait is taken off the next.
            // For a toggle at 0 no frame runs.
            wait(start + t.at - engine->time.time);
            toggleCamera(t.on);
        }
        wait(start + 4 - engine->time.time);
        EXPECT_TRUE(turnsAlike(object("OnBoardCamera").transform.localRotation, c.rig));
        EXPECT_EQ(component<onBoardCameraController>("OnBoardCamera").enabled(), c.controller);
        EXPECT_EQ(component<Camera>("View").enabled(), c.camera);
        EXPECT_EQ(component<Rigidbody>("Rover").isKinematic, c.kinematic);
        EXPECT_EQ(cameraFrame().activeSelf(), c.frame);
        EXPECT_FLOAT_EQ(fieldOfView(), c.fieldOfView);
        EXPECT_TRUE(engine->log.errors().empty()) << engine->log.errors().front();
        engine.reset();
    }
}

TEST_F(ProbeTest, SwitchingOnTakesTwoHalfSecondStepsAndOffPutsTheHeadBackAtOnce) {
    load();
    const Quat head = object("CameraHead").transform.rotation();
    toggleCamera(true);
    EXPECT_TRUE(cameraFrame().activeSelf());
    // 0.46 s stops short of the first step, 0.52 s is past it, and 1.02 s is past the second.
    wait(0.46);
    EXPECT_FALSE(component<Camera>("View").enabled());
    EXPECT_FALSE(component<AudioSource>("Switch").isPlaying());
    wait(0.06);
    EXPECT_TRUE(component<AudioSource>("Switch").isPlaying());
    EXPECT_TRUE(component<Camera>("View").enabled());
    EXPECT_TRUE(component<Rigidbody>("Rover").isKinematic);
    EXPECT_FALSE(component<onBoardCameraController>("OnBoardCamera").enabled());
    wait(0.5);
    EXPECT_TRUE(component<onBoardCameraController>("OnBoardCamera").enabled());

    // Turned away from its starting rotation, so the check below passes only if switching off puts
    // the head back. No frame runs between the toggle and the checks.
    object("CameraHead").transform.setRotation(angleAxis(40, axis::up));
    toggleCamera(false);
    EXPECT_TRUE(turnsAlike(object("CameraHead").transform.rotation(), head));
    EXPECT_TRUE(turnsAlike(object("OnBoardCamera").transform.localRotation, offRig));
    EXPECT_FALSE(cameraFrame().activeSelf());
    EXPECT_TRUE(component<Camera>("View").enabled());  // the rest waits 0.5 s
}

TEST_F(ProbeTest, TwoLaserClicksKeepTheBeamFiringOnlyHalfASecondAfterTheFirst) {
    load();
    component<Button>("LaserButton").press();
    EXPECT_EQ(object("Beam").layer, 1);
    wait(0.3);
    component<Button>("LaserButton").press();
    // Now 0.46 s after the first click. At 0.56 s the beam is off, though the second click came at
    // 0.3 s and half a second from it would last until 0.8 s.
    wait(0.16);
    EXPECT_EQ(object("Beam").layer, 1);
    wait(0.1);
    EXPECT_EQ(object("Beam").layer, 31);
    wait(0.4);
    EXPECT_EQ(object("Beam").layer, 31);
    EXPECT_TRUE(engine->log.errors().empty());
}

}  // namespace
}  // namespace bookar::test_support
