// The car controller's switch, the thumb-stick driver and the axle driver.
#include "platform/audio/audio_source.h"
#include "platform/services/input.h"
#include "vehicle/AR6_Controller.h"
#include "vehicle/CarController.h"
#include "vehicle/CarUserControl.h"
#include "vehicle/SimpleCarController.h"
#include "vehicle_fixture.h"

namespace bookar::test_support {
namespace {

// A car body with four wheels on the ground, the car controller, the stick
// driver with its two visual wheels, and the switch.
std::string carScene(bool isStarted) {
    // The car's fields refer to wheels, sticks and visual wheels by id, so those objects can come
    // later in the list than the car itself.
    std::string objects = R"([{"id": "car", "name": "Car", "transform": {"position": [0, 0.75, 0]}, "components": [
        {"type": "Rigidbody", "fields": {"mass": 1000}},
        {"type": "CarController", "fields": {"frontLeft": {"object": "FL"}, "frontRight": {"object": "FR"},
                                             "rearLeft": {"object": "RL"}, "rearRight": {"object": "RR"}}},
        {"type": "CarUserControl", "fields": {"left": {"object": "leftStick"}, "right": {"object": "rightStick"},
                                              "leftWheel": {"object": "visualL"}, "rightWheel": {"object": "visualR"}, "speed": 90}},
        {"type": "AR6_Controller", "fields": {"carController": {"object": "car"}, "isStarted": )" +
                          std::string(isStarted ? "true" : "false") + R"(}},
        {"type": "AudioSource", "fields": {"clip": null}}]})";
    // The first letter of a name sets the sign of z and the second that of x: front is +1.3, left
    // is -0.8. The names must match the ids that CarController's fields refer to.
    for (auto [name, x, z] : {std::tuple{"FL", -0.8f, 1.3f}, {"FR", 0.8f, 1.3f}, {"RL", -0.8f, -1.3f}, {"RR", 0.8f, -1.3f}})
        objects += "," + wheelObject(name, "car", {x, 0, z});
    objects += R"(, {"id": "visualL", "name": "VisualL"}, {"id": "visualR", "name": "VisualR"},
                   {"id": "leftStick", "name": "LeftStick", "components": [{"type": "ZenuJoystickNew"}]},
                   {"id": "rightStick", "name": "RightStick", "components": [{"type": "ZenuJoystickNew"}]}, )";
    // The text so far ends in a comma, so the ground is appended without one, unlike the wheels
    // above.
    return objects + groundObject + "]";
}

// The accessors look the component up by object name on each call, so they reach the current scene
// even after a test has reset the engine and loaded another.
class DriversTest : public VehicleTest {
protected:
    Rigidbody& body() { return component<Rigidbody>("Car"); }
    CarController& controller() { return component<CarController>("Car"); }
    AR6_Controller& starter() { return component<AR6_Controller>("Car"); }
};

// Start itself flips isStarted, and each StartStop message flips it again. The controller's
// enabled state is settled at start and must survive the messages.
TEST_F(DriversTest, StartStopSwitchesThePhysicsOnAndLeavesTheControllerAsStartLeftIt) {
    struct Case {
        bool isStarted;
        bool startedAfterStart, kinematicAfterStart, controllerAfterStart;
        bool startedAfterThree, kinematicAfterThree;
    };
    // In the second row the flag goes from true to false at start, then true, false, true over
    // three messages. The first row ends with the flag false and the body still not kinematic, so
    // isKinematic does not simply mirror the flag.
    const Case cases[] = {
        {false, true, false, false, false, false},
        {true, false, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.isStarted);
        engine.reset();
        load(carScene(c.isStarted));
        EXPECT_EQ(starter().isStarted, c.startedAfterStart);
        EXPECT_EQ(body().isKinematic, c.kinematicAfterStart);
        EXPECT_EQ(controller().enabled(), c.controllerAfterStart);
        // An odd number of messages leaves the flag opposite to its value after start; an even
        // number would look the same as messages that were ignored.
        for (int i = 0; i < 3; ++i) engine->sendMessage(object("Car"), "StartStop");
        frames(1);
        EXPECT_EQ(starter().isStarted, c.startedAfterThree);
        EXPECT_EQ(body().isKinematic, c.kinematicAfterThree);
        EXPECT_EQ(controller().enabled(), c.controllerAfterStart);
    }
}

TEST_F(DriversTest, TheSticksDriveTheCarControllerWhileItIsEnabled) {
    // Only a scene loaded with true has its controller enabled after start; with false the sticks
    // would have nothing to drive.
    load(carScene(true));
    engine->sendMessage(object("Car"), "StartStop");  // physics on, controller enabled
    ZenuJoystickNew& throttle = component<ZenuJoystickNew>("LeftStick");
    ZenuJoystickNew& steering = component<ZenuJoystickNew>("RightStick");

    // Released: no torque, straight wheels, no sound, still visual wheels.
    frames(20);
    EXPECT_EQ(wheel("FL").motorTorque, 0);
    EXPECT_EQ(wheel("FL").steerAngle, 0);
    EXPECT_FALSE(component<AudioSource>("Car").isPlaying());
    EXPECT_EQ(object("VisualL").transform.localRotation, identityRotation());

    // The left stick's y is the throttle and the right stick's x the steering, so one axis of each
    // is enough here.
    throttle.position = {0, 1};
    steering.position = {0.5f, 0};
    // A frame is 0.02 s, so 50 of them make the one second that the visual wheel's 90 degrees
    // below rely on.
    frames(50);
    EXPECT_GT(wheel("RL").motorTorque, 0);
    EXPECT_NEAR(wheel("FL").steerAngle, 0.5f * controller().maxSteerAngle, 1e-4);
    EXPECT_EQ(wheel("RL").steerAngle, 0) << "the rear wheels do not steer";
    // The car is turning by now, so its speed is measured along its own forward direction and not
    // along world Z.
    EXPECT_GT(glm::dot(body().velocity, object("Car").transform.forward()), 2);
    // A quaternion and its negative are the same rotation, hence the absolute value; 1 means the
    // two turns agree.
    EXPECT_NEAR(std::abs(glm::dot(object("VisualL").transform.localRotation, angleAxis(90 * 1.0f, axis::right))), 1, 1e-3)
        << "a second at 90 degrees per second";

    // Pulled back while moving forwards: the brakes.
    throttle.position = {0, -1};
    // A single frame keeps the car rolling forwards, which is what makes a pulled stick brake.
    frames(1);
    EXPECT_EQ(wheel("FL").brakeTorque, controller().brakeTorque);
    EXPECT_EQ(wheel("FL").motorTorque, 0);

    // Disabled: the sticks move nothing.
    throttle.position = {0, 1};
    // The braking frame left the motor torque at 0, so full throttle getting past the disabled
    // controller would show as a torque.
    controller().setEnabled(false);
    frames(1);
    EXPECT_EQ(wheel("FL").motorTorque, 0);
}

// Each axle has just one of the two flags, so a torque on the front or an angle on the rear would
// mean that the flags were mixed up. The body floats at a height of 5 without gravity, which keeps
// the wheels clear of any contact.
TEST_F(DriversTest, TheAxleDriverDrivesAndSteersWhatEachAxleSaysAndPlacesTheVisuals) {
    load(R"([{"id": "car", "name": "Car", "transform": {"position": [0, 5, 0]}, "components": [
               {"type": "Rigidbody", "fields": {"useGravity": false}},
               {"type": "SimpleCarController", "fields": {"maxMotorTorque": 200, "maxSteeringAngle": 20, "axleInfos": [
                  {"leftWheel": {"object": "FL"}, "rightWheel": {"object": "FR"}, "steering": true},
                  {"leftWheel": {"object": "RL"}, "rightWheel": {"object": "RR"}, "motor": true}]}}]},)" +
         wheelObject("FL", "car", {-1, 0, 1}) + "," + wheelObject("FR", "car", {1, 0, 1}) + "," +
         wheelObject("RL", "car", {-1, 0, -1}) + "," + wheelObject("RR", "car", {1, 0, -1}) +
         R"(, {"name": "Tyre", "parent": "FL"}])");
    engine->input.setKey(Key::UpArrow, true);
    engine->input.setKey(Key::LeftArrow, true);
    // Held keys move an axis by 3 per second: 20 frames are 0.4 s, which would give 1.2 but stops
    // at 1.
    frames(20);  // the axes reach 1 and -1
    EXPECT_EQ(wheel("FL").steerAngle, -20);
    EXPECT_EQ(wheel("FL").motorTorque, 0);
    EXPECT_EQ(wheel("RR").motorTorque, 200);
    EXPECT_EQ(wheel("RR").steerAngle, 0);
    Vec3 position;
    Quat rotation;
    wheel("FL").getWorldPose(position, rotation);
    const Transform& tyre = object("Tyre").transform;
    // Placed in the step before the last one's pose update: the same place, in the air.
    EXPECT_NEAR(glm::length(tyre.position() - position), 0, 1e-4);
    // Quat(1, 0, 0, 0) is the identity, w first, so the expected rotation is the steering angle
    // alone: the front wheel gets no motor torque to spin it.
    EXPECT_NEAR(std::abs(glm::dot(tyre.rotation(), fromEuler({0, -20, 0}) * Quat(1, 0, 0, 0))), 1, 0.05);
    // A wheel without a child is left alone.
    const Vec3 before = object("RR").transform.position();
    // The tyre hangs under FL only, so RR has no child to place, and the call must not move the
    // wheel object instead.
    component<SimpleCarController>("Car").ApplyLocalPositionToVisuals(wheel("RR"));
    EXPECT_EQ(object("RR").transform.position(), before);
}

}  // namespace
}  // namespace bookar::test_support
