// The player car: drag by touches, the gear searches, the engine's pitch and
// the torques from the keyboard axes or the thumb sticks.
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/services/input.h"
#include "vehicle/PlayerCar_Script.h"
#include "vehicle_fixture.h"

namespace bookar::test_support {
namespace {

// The car floats without gravity, its front wheels (radius 0.5, 20 kg) in
// the air, so their rates stay what a first step of torque made them.
class PlayerCarTest : public VehicleTest {
protected:
    // `carFields` without its closing brace: the wheels are added.
    void loadCar(const std::string& carFields = R"({"GearRatio": [4, 2, 1])") {
        load(R"([{"id": "car", "name": "Car", "transform": {"position": [0, 5, 0]}, "components": [
                   {"type": "Rigidbody", "fields": {"useGravity": false}},
                   {"type": "AudioSource"},
                   {"type": "PlayerCar_Script", "fields": )" + carFields +
             R"(, "FrontLeftWheel": {"object": "FL"}, "FrontRightWheel": {"object": "FR"}}}]},)" +
             wheelObject("FL", "car", {-1, 0, 1}) + "," + wheelObject("FR", "car", {1, 0, 1}) + "]");
    }
    // Spins the front wheels up in one step; the car sets no torque of its own (no throttle).
    void spin(float leftRpm, float rightRpm) {
        wheel("FL").motorTorque = torqueFor(leftRpm);
        wheel("FR").motorTorque = torqueFor(rightRpm);
        frames(1);
    }
    // Torque that spins a front wheel to `rpm` in the first step.
    static float torqueFor(float rpm) { return rpm * 2 * 3.14159265f / 60 * (0.5f * 20 * 0.25f) / 0.02f; }
    PlayerCar_Script& car() { return component<PlayerCar_Script>("Car"); }
    // The revs of a frame, computed as the car computes them.
    float revs(int gear) {
        return (wheel("FL").rpm() + wheel("FR").rpm()) * 0.5f * car().GearRatio[static_cast<size_t>(gear)];
    }
};

TEST_F(PlayerCarTest, DragIsThreeWithNoFingerDownAndFollowsTheSpeedWithOne) {
    struct Case {
        const char* what;
        std::vector<TouchPhase> fingers;
        float drag;
    };
    const Case cases[] = {
        {"no finger", {}, 3},
        {"a finger down", {TouchPhase::Moved}, 25.0f / 250},
        {"one holding, one lifting", {TouchPhase::Stationary, TouchPhase::Ended}, 25.0f / 250},
        {"only fingers lifting or cancelled", {TouchPhase::Ended, TouchPhase::Canceled}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.reset();
        loadCar();
        std::vector<Touch> touches;
        for (size_t i = 0; i < c.fingers.size(); ++i)
            touches.push_back({static_cast<int>(i), c.fingers[i], {100, 100}, {0, 0}});
        engine->input.setTouches(touches);
        component<Rigidbody>("Car").velocity = {0, 0, 25};
        component<Rigidbody>("Car").drag = 0;
        frames(1);
        // The drag is set from the speed after this frame's step, which had no drag yet.
        EXPECT_NEAR(component<Rigidbody>("Car").drag, c.drag, 1e-4);
    }
    EXPECT_EQ(component<Rigidbody>("Car").centerOfMass, Vec3(0, -1.5f, 0));
}

TEST_F(PlayerCarTest, GearSearchesAtTheirThresholdsOnTheLeftFrontWheel) {
    struct Case {
        const char* what;
        float leftRpm, rightRpm;
        int gear;
        float maxFactor, minFactor;  // thresholds as multiples of this frame's revs
        int expected;
    };
    const Case cases[] = {
        {"revs exactly at the maximum: the lowest gear below it", 500, 500, 0, 1, 0, 1},
        {"revs just below the maximum: no search", 500, 500, 0, 1.0001f, 0, 0},
        {"no gear below the maximum: the gear stays", 500, 500, 0, 0.2f, 0, 0},
        {"revs exactly at the minimum: the highest gear above it", 500, 500, 2, 100, 1, 1},
        {"revs just above the minimum: no search", 500, 500, 2, 100, 0.9999f, 2},
        {"no gear above the minimum: the gear stays", 500, 500, 2, 100, 5, 2},
        // Revs from both wheels (2 x 500 x 4), the search on the left one alone
        // (250 x 4 < 4000): an average would have picked gear 1.
        {"the search reads the left front wheel", 250, 750, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.reset();
        loadCar();
        spin(c.leftRpm, c.rightRpm);
        car().CurrentGear = c.gear;
        const float r = revs(c.gear);
        car().MaxEngineRPM = r * c.maxFactor;
        car().MinEngineRPM = r * c.minFactor;
        frames(1);
        EXPECT_EQ(car().engineRPM(), r);
        EXPECT_EQ(car().CurrentGear, c.expected);
    }
}

TEST_F(PlayerCarTest, ThePitchFollowsTheRevsFromOneToTwo) {
    struct Case {
        float rpm;  // of both front wheels
        float pitch;
    };
    // Gear 0 of ratio 2 against a maximum of 3000.
    const Case cases[] = {{0, 1}, {375, 1.25f}, {-375, 1.25f}, {750, 1.5f}, {1500, 2}, {5000, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rpm);
        engine.reset();
        loadCar(R"({"GearRatio": [2], "MinEngineRPM": -1e9)");
        spin(c.rpm, c.rpm);
        frames(1);
        EXPECT_NEAR(component<AudioSource>("Car").pitch, c.pitch, 1e-3);
    }
}

TEST_F(PlayerCarTest, TorqueAndSteeringComeFromTheAxesOrTheSticksAfterTheGearChange) {
    struct Case {
        const char* what;
        bool editor;
        Vec2 stick;  // left y is the throttle, right x the steering
        float throttle, steer;
    };
    const Case cases[] = {
        {"keys: up and right for 0.1 s", true, {0, 0}, 0.3f, 0.3f},
        {"sticks", false, {0.5f, -1}, 0.5f, -1},
        {"sticks released: no torque, straight wheels", false, {0, 0}, 0, 0},
        {"a stick pulled back drives backwards", false, {-0.25f, 0}, -0.25f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.reset();
        std::string sticks = R"(, {"name": "LeftJoystick", "components": [{"type": "ZenuJoystickNew"}]},
                                  {"name": "RightJoystick", "components": [{"type": "ZenuJoystickNew"}]})";
        load(R"([{"id": "car", "name": "Car", "transform": {"position": [0, 5, 0]}, "components": [
                   {"type": "Rigidbody", "fields": {"useGravity": false}},
                   {"type": "PlayerCar_Script", "fields": {"GearRatio": [4, 2], "isEditor": )" +
                 std::string(c.editor ? "true" : "false") +
                 R"(, "FrontLeftWheel": {"object": "FL"}, "FrontRightWheel": {"object": "FR"}}}]},)" +
                 wheelObject("FL", "car", {-1, 0, 1}) + "," + wheelObject("FR", "car", {1, 0, 1}) + sticks + "]");
        component<ZenuJoystickNew>("LeftJoystick").position = {0, c.stick.x};
        component<ZenuJoystickNew>("RightJoystick").position = {c.stick.y, 0};
        engine->input.setKey(Key::UpArrow, c.editor);
        engine->input.setKey(Key::RightArrow, c.editor);
        frames(5);
        EXPECT_NEAR(wheel("FL").motorTorque, 600.0f / 4 * c.throttle, 1e-3);
        EXPECT_NEAR(wheel("FR").motorTorque, 600.0f / 4 * c.throttle, 1e-3);
        EXPECT_NEAR(wheel("FL").steerAngle, 10 * c.steer, 1e-4);
    }
}

}  // namespace
}  // namespace bookar::test_support
