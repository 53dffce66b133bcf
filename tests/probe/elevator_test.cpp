// The elevator's toggle cross-fades its animation to "In" when on and to
// "Out" when off, over 2 s.
#include "platform/core/game_object.h"
#include "tests/probe/probe_rig.h"

namespace bookar::test_support {
namespace {

// Adds two lifts to the probe scene: one whose elevator has clips moving its child Platform
// between 0 and 1 along y, and one whose elevator has no Animation. The first test works the
// toggle and reads clip weights and the platform's height; the second sends the handler's message
// straight to the broken lift and reads the error log. The list has no outer brackets because
// load() joins it to the probe's own objects.
constexpr const char* elevatorObjects = R"(
  {"id": "elevator", "name": "Elevator", "components": [{"type": "Animation", "fields": {"playAutomatically": false,
      "clips": [{"name": "In", "length": 2, "curves": [{"path": "Platform", "keys": [
                    {"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 1, 0]}]}]},
                {"name": "Out", "length": 2, "curves": [{"path": "Platform", "keys": [
                    {"time": 0, "value": [0, 1, 0]}, {"time": 2, "value": [0, 0, 0]}]}]}]}}]},
  {"name": "Platform", "parent": "elevator"},
  {"id": "bare", "name": "Bare"},
  {"id": "lift", "name": "Lift", "components": [
      {"type": "lift", "fields": {"elevator": {"object": "elevator"}, "elevatorCheck": {"object": "elevatorToggle"}}}]},
  {"id": "brokenLift", "name": "BrokenLift", "components": [
      {"type": "lift", "fields": {"elevator": {"object": "bare"}, "elevatorCheck": {"object": "elevatorToggle"}}}]},
  {"id": "elevatorToggle", "name": "ElevatorToggle", "components": [
      {"type": "Toggle", "fields": {"target": {"object": "lift"}, "handler": "OnLift"}}]})";

TEST_F(ProbeTest, TheElevatorToggleFadesToInWhenOnAndToOutWhenOff) {
    load(elevatorObjects);
    Animation& elevator = component<Animation>("Elevator");
    component<Toggle>("ElevatorToggle").setIsOn(true);
    wait(1);
    EXPECT_NEAR(elevator.state("In")->weight, 0.5f, 1e-3);
    // After 1 s of the 2 s fade the weight is 0.5 and the curve stands at 0.5; the rest comes from
    // the resting height 0, giving 0.25.
    EXPECT_NEAR(object("Platform").transform.localPosition.y, 0.25f, 1e-3);  // half of In's 0.5
    wait(1.5);
    EXPECT_NEAR(object("Platform").transform.localPosition.y, 1, 1e-3);
    component<Toggle>("ElevatorToggle").setIsOn(false);
    // Longer than both the 2 s fade and the 2 s clip, so the weights are exactly 0 and 1 and Out
    // has reached its last key.
    wait(2.2);
    EXPECT_EQ(elevator.state("In")->weight, 0);
    EXPECT_EQ(elevator.state("Out")->weight, 1);
    EXPECT_NEAR(object("Platform").transform.localPosition.y, 0, 1e-3);
    EXPECT_TRUE(engine->log.errors().empty());
}

TEST_F(ProbeTest, AnElevatorWithoutAnimationGivesTheMissingReferenceError) {
    load(elevatorObjects);
    // Sent directly, as the toggle's target is the working lift.
    engine->sendMessage(object("BrokenLift"), "OnLift");
    ASSERT_EQ(engine->log.errors().size(), 1u);
    EXPECT_EQ(engine->log.errors()[0],
              "missing reference: the component is not assigned or was destroyed, in lift on \"BrokenLift\"");
}

}  // namespace
}  // namespace bookar::test_support
