// Visual wheels on their colliders, back wheels following front ones, and
// the anti-roll bar.
#include <cmath>

#include "platform/core/world.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/rigidbody.h"
#include "support/engine_fixture.h"
#include "vehicle/AntiRollBarC.h"
#include "vehicle/WheelAlignment_Script.h"
#include "vehicle/backWheelRotation.h"
#include "vehicle_fixture.h"

namespace bookar::test_support {
namespace {

class WheelVisualsTest : public VehicleTest {
protected:
    // A body without gravity whose wheel (radius 0.5, travel 0.3) stands
    // `height` above the ground, with a visual wheel following it.
    void loadWheel(float height, bool ground = true) {
        // Springs that push nothing keep the weightless body where it is.
        const std::string still = R"({"radius": 0.5, "suspensionDistance": 0.3, "spring": 0, "damper": 0})";
        std::string objects = R"([{"id": "car", "name": "Car", "transform": {"position": [0, )" + std::to_string(height) +
                              R"(, 0]}, "components": [{"type": "Rigidbody", "fields": {"useGravity": false}}]},)" +
                              wheelObject("Wheel", "car", {0, 0, 0}, still) +
                              R"(, {"name": "Visual", "components": [{"type": "WheelAlignment_Script", "fields": {"CorrespondingCollider": {"object": "Wheel"}}}]})";
        if (ground) objects += std::string(",") + groundObject;
        load(objects + "]");
    }
    Transform& visual() { return object("Visual").transform; }
};

TEST_F(WheelVisualsTest, TheVisualWheelSitsOnTheGroundOrHangsAtFullTravel) {
    struct Case {
        const char* what;
        float height;
        bool ground;
        float visualY;
    };
    const Case cases[] = {
        {"on the ground: a radius above the hit", 0.6f, true, 0.5f},
        {"just within reach", 0.79f, true, 0.5f},
        {"out of reach: hanging at full travel", 2, true, 2 - 0.3f},
        {"nothing below", 2, false, 2 - 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.reset();
        loadWheel(c.height, c.ground);
        EXPECT_NEAR(visual().position().y, c.visualY, 1e-4);
    }
}

TEST_F(WheelVisualsTest, ItSpinsSixDegreesPerSecondPerRpmAndSteersWithItsCollider) {
    loadWheel(5, false);
    // One step of this torque spins a 20 kg wheel of radius 0.5 up to 100 rpm in the air.
    WheelCollider& w = wheel("Wheel");
    const float inertia = 0.5f * 20 * 0.5f * 0.5f;
    w.motorTorque = 100 * 2 * 3.14159265f / 60 * inertia / 0.02f;
    frames(1);
    w.motorTorque = 0;
    ASSERT_NEAR(w.rpm(), 100, 1e-3);
    const float before = component<WheelAlignment_Script>("Visual").rotationValue();
    frames(50);
    EXPECT_NEAR(component<WheelAlignment_Script>("Visual").rotationValue() - before, 600, 0.05) << "one second";

    w.steerAngle = 30;
    frames(1);
    const float spin = component<WheelAlignment_Script>("Visual").rotationValue() - 12;  // this frame's angle
    const Quat expected = fromEuler({spin, 30, 0});
    EXPECT_NEAR(std::abs(glm::dot(visual().rotation(), expected)), 1, 1e-4)
        << "steered about Y, then spun about the steered X";
}

TEST_F(WheelVisualsTest, ABackWheelTakesTheFrontWheelsTurnAboutWorldX) {
    load(R"([{"id": "front", "name": "Front", "transform": {"euler": [130, 0, 0]}},
             {"name": "Back", "components": [{"type": "backWheelRotation", "fields": {"FrontWheel": {"object": "front"}}}]}])");
    const Quat back = object("Back").transform.rotation();
    EXPECT_NEAR(std::abs(glm::dot(back, angleAxis(130, axis::right))), 1, 1e-5) << "the whole turn, past 90 degrees";
}

TEST_F(WheelVisualsTest, ASlidingTyreLeavesACopyOfItsSlipTemplateAtTheContactEachFrame) {
    // The wheel (radius 0.4) touches the ground; springs that push nothing
    // give no grip, so the body's sideways speed is the tyre's slip.
    load(R"([{"id": "car", "name": "Car", "transform": {"position": [0, 0.45, 0]},
              "components": [{"type": "Rigidbody", "fields": {"useGravity": false, "mass": 1000}}]},)" +
         wheelObject("Wheel", "car", {0, 0, 0}, R"({"radius": 0.4, "suspensionDistance": 0.3, "spring": 0, "damper": 0})") +
         R"(, {"name": "Visual", "components": [{"type": "WheelAlignment_Script",
               "fields": {"CorrespondingCollider": {"object": "Wheel"}, "SlipPrefab": {"object": "smoke"}}}]},
            {"id": "smoke", "name": "Smoke", "template": true, "components": [{"type": "ParticleSystem", "fields": {"maxParticles": 2}}]},)" +
         groundObject + "]", false);
    auto copies = [&] {
        std::vector<GameObject*> found;
        for (GameObject* root : engine->world.roots())
            if (root->name == "Smoke") found.push_back(root);
        return found;
    };
    struct Case {
        const char* what;
        float sideways;
        size_t made;
    };
    const Case cases[] = {{"gripping: slip 1", 1, 0}, {"just above 2", 2.5f, 3}, {"sliding fast", 10, 3}};
    frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        component<Rigidbody>("Car").velocity = {c.sideways, 0, 0};
        frames(3);
        ASSERT_EQ(copies().size(), c.made);
        for (GameObject* copy : copies()) {
            EXPECT_NEAR(copy->transform.position().y, 0, 1e-3) << "on the ground, at the contact";
            EXPECT_EQ(copy->transform.rotation(), identityRotation());
            EXPECT_TRUE(copy->getComponent<ParticleSystem>()->isActiveAndEnabled());
            engine->destroy(*copy);
        }
        component<Rigidbody>("Car").velocity = {0, 0, 0};
        frames(1);
    }
}

// Two wheels 1.6 apart at x = -0.8 and 0.8 with springs that push nothing,
// so the bar's are the only forces on the weightless body.
class AntiRollTest : public VehicleTest {
protected:
    void loadAxle(float leftHeight, float rightHeight) {
        const std::string still = R"({"radius": 0.5, "suspensionDistance": 0.4, "spring": 0, "damper": 0})";
        load(R"([{"id": "car", "name": "Car", "components": [{"type": "Rigidbody", "fields": {"useGravity": false, "mass": 100}},
                   {"type": "AntiRollBarC", "fields": {"WheelL": {"object": "L"}, "WheelR": {"object": "R"}, "AntiRoll": 1000}}]},)" +
             wheelObject("L", "car", {-0.8f, leftHeight, 0}, still) + "," + wheelObject("R", "car", {0.8f, rightHeight, 0}, still) +
             "," + groundObject + "]", false);
        frames(2);  // the first step finds the ground; the second pushes
    }
};

TEST_F(AntiRollTest, TheTravelDifferencePushesTheGroundedWheelsOnly) {
    struct Case {
        const char* what;
        float leftHeight, rightHeight;
        float liftSpeed;  // of the body after the push, up
        bool rolls;
    };
    // Travel: 0.5 + 0.4 - height over 0.4, from the wheel's centre to the ground; 1 in the air.
    const Case cases[] = {
        {"equal travel: no force", 0.7f, 0.7f, 0, false},
        {"both grounded, unequal: a roll, no lift", 0.6f, 0.8f, 0, true},
        {"left in the air: only the right wheel is pushed", 5, 0.7f, 1000 * (1 - 0.5f) / 100 * 0.02f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.reset();
        loadAxle(c.leftHeight, c.rightHeight);
        const Rigidbody& body = component<Rigidbody>("Car");
        EXPECT_NEAR(body.velocity.y, c.liftSpeed, 1e-3);
        EXPECT_EQ(std::abs(body.angularVelocity.z) > 1e-3f, c.rolls);
    }
}

}  // namespace
}  // namespace bookar::test_support
