// The on-board camera's pan and zoom sticks, and the field of view the
// switch leaves behind.
#include "platform/core/game_object.h"
#include "tests/probe/probe_rig.h"

namespace bookar::test_support {
namespace {

// Loads the probe scene, switches the camera on and waits until its controller has brought the
// field of view from 90 to 60; the tests then set stick positions directly and run frames.
// switchedOn() has to come first, since the sticks, the view and the rotator are looked up in the
// scene it loads. The table test drops the engine after each case, so pan and zoom don't carry
// over.
class CameraControlsTest : public ProbeTest {
protected:
    // Switched on, the controller live and the field of view clamped to 60.
    void switchedOn() {
        load();
        toggleCamera(true);
        wait(1.1);
        ASSERT_FLOAT_EQ(fieldOfView(), 60);
    }
};

TEST_F(CameraControlsTest, SticksPanAndZoomPerFrameUnscaledWithinTheBounds) {
    struct Case {
        const char* name;
        Vec2 pan, zoom;
        int frames;
        float panned, fieldOfView;
    };
    // A full deflection is one degree a frame: 10 frames take 60 to 50, and 40 would reach 20 but
    // stop at 30.
    const Case cases[] = {
        {"zoom held up narrows a degree a frame", {0, 0}, {0, 1}, 10, 0, 50},
        {"and stops at minZoom", {0, 0}, {0, 1}, 40, 0, 30},
        {"half up, half as fast", {0, 0}, {0, 0.5f}, 10, 0, 55},
        {"down stays at maxZoom", {0, 0}, {0, -1}, 10, 0, 60},
        {"pan right turns clockwise", {1, 0}, {0, 0}, 10, 10, 60},
        {"pan half left", {-0.5f, 0}, {0, 0}, 10, -5, 60},
        {"the vertical pan deflection is not used", {0, 1}, {0.8f, 0}, 10, 0, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        switchedOn();
        // Read after switching on, so the expected rotation is just the case's pan on top of it.
        const Quat before = object("Rotator").transform.rotation();
        setStick("PanStick", c.pan);
        setStick("ZoomStick", c.zoom);
        frames(c.frames);
        const Quat expected = angleAxis(c.panned, axis::up) * before;
        EXPECT_TRUE(turnsAlike(object("Rotator").transform.rotation(), expected));
        EXPECT_NEAR(fieldOfView(), c.fieldOfView, 1e-3);
        engine.reset();
    }
}

TEST_F(CameraControlsTest, SwitchingOffLeaves90OutsideTheBoundsUntilTheNextSwitchOn) {
    switchedOn();
    setStick("ZoomStick", {0, 1});
    // Five frames bring 60 to 55, so the 90 below has to come from switching off.
    frames(5);
    toggleCamera(false);
    wait(0.6);
    EXPECT_FLOAT_EQ(fieldOfView(), 90);
    wait(1);
    EXPECT_FLOAT_EQ(fieldOfView(), 90);  // no controller runs while off
    setStick("ZoomStick", {0, 0});
    toggleCamera(true);
    // 0.9 s ends before the second 0.5 s step enables the controller, 1.1 s after it.
    wait(0.9);
    EXPECT_FLOAT_EQ(fieldOfView(), 90);
    wait(0.2);
    EXPECT_FLOAT_EQ(fieldOfView(), 60);
}

}  // namespace
}  // namespace bookar::test_support
