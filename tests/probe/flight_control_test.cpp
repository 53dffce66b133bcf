// The flight over the land: only a stick pushed left turns the land and
// banks the plane.
#include "platform/core/game_object.h"
#include "probe/control.h"
#include "tests/probe/probe_rig.h"

namespace bookar::test_support {
namespace {

// Sets the flight stick, runs frames and compares the rotations of the land and the plane with
// expected angles. The first test covers the stick's directions one at a time in a freshly loaded
// scene; the second moves the stick through several positions in one scene, to show what remains
// from the push to the left.
TEST_F(ProbeTest, OnlyAStickPushedLeftTurnsTheLandAndBanksThePlane) {
    struct Case {
        const char* name;
        Vec2 stick;
        float landTurn;  // degrees about the land's own Z after 10 frames of 0.02 s
        float bank;
    };
    // The land turns 2 degrees a second at full left: half left over 10 frames of 0.02 s gives
    // -0.2. The bank is 20 times the vertical deflection, so 0.8 gives 16, and 2 would give 40 but
    // stops at 28.
    const Case cases[] = {
        {"released", {0, 0}, 0, 0},
        {"right and up", {0.5f, 0.8f}, 0, 0},
        {"straight up", {0, 0.8f}, 0, 0},
        {"left and up", {-0.5f, 0.8f}, -0.2f, 16},
        {"full left and far up: the bank stops at 28", {-1, 2}, -0.4f, 28},
        {"full left and far down", {-1, -2}, -0.4f, -28},
        {"left and level", {-0.25f, 0}, -0.1f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load();
        setStick("FlightStick", c.stick);
        frames(10);
        EXPECT_TRUE(turnsAlike(object("Land").transform.localRotation, angleAxis(c.landTurn, axis::forward)));
        EXPECT_TRUE(turnsAlike(object("MarsPlane").transform.rotation(), fromEuler({c.bank, 0, 0})));
        EXPECT_FLOAT_EQ(component<control>("Flight").movementZ, c.stick.x);
        engine.reset();
    }
}

TEST_F(ProbeTest, ThePlaneKeepsItsLastBankOnceTheStickLeavesTheLeft) {
    load();
    setStick("FlightStick", {-1, 1});
    frames(3);
    setStick("FlightStick", {0.5f, -1});
    frames(3);
    setStick("FlightStick", {0, 0});
    frames(3);
    // The 20 comes from the first push, up by 1. Had the later positions counted, the bank would
    // be -20 or 0.
    EXPECT_TRUE(turnsAlike(object("MarsPlane").transform.rotation(), fromEuler({20, 0, 0})));
    EXPECT_FLOAT_EQ(component<control>("Flight").horizRotate, 20);
    EXPECT_EQ(component<control>("Flight").joystickPositionX, Vec3(0, 0, -1));
}

}  // namespace
}  // namespace bookar::test_support
