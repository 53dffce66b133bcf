// Wheel colliders on the physics scene: suspension, ground contact, spin and
// a tyre that holds in gentle driving and slides in a hard turn at speed.
#include <cmath>
#include <numbers>

#include "physics_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/wheel_collider.h"
#include "platform/physics/wheel_model.h"

namespace bookar::test_support {
namespace {

// A 1000 kg box on four wheels of radius 0.35 with 0.3 of travel, standing
// `height` above a ground whose top is at y = 0 (or over nothing).
std::string car(float height, bool ground = true, const std::string& wheelFields = "{}") {
    std::string objects = R"([{"id": "car", "name": "Car", "transform": {"position": [0, )" + std::to_string(height) +
                          R"(, 0]}, "components": [{"type": "Rigidbody", "fields": {"mass": 1000}},
                              {"type": "BoxCollider", "fields": {"center": [0, 0.1, 0], "size": [1.8, 0.5, 4]}}]})";
    const char* corners[][3] = {{"FL", "-0.8", "1.3"}, {"FR", "0.8", "1.3"}, {"RL", "-0.8", "-1.3"}, {"RR", "0.8", "-1.3"}};
    for (auto& c : corners) {
        std::string fields = wheelFields == "{}" ? R"({"radius": 0.35, "suspensionDistance": 0.3})" : wheelFields;
        objects += R"(, {"name": "Wheel)" + std::string(c[0]) + R"(", "parent": "car", "transform": {"position": [)" +
                   c[1] + ", 0, " + c[2] + R"(]}, "components": [{"type": "WheelCollider", "fields": )" + fields + "}]}";
    }
    if (ground)
        objects += R"(, {"name": "Ground", "transform": {"position": [0, -0.5, 0]},
                        "components": [{"type": "BoxCollider", "fields": {"size": [400, 1, 400]}}]})";
    return objects + "]";
}

class WheelTest : public PhysicsTest {
protected:
    WheelCollider& wheel(const std::string& name) { return *object("Wheel" + name).getComponent<WheelCollider>(); }
    void forEachWheel(auto&& call) {
        for (const char* name : {"FL", "FR", "RL", "RR"}) call(wheel(name));
    }
    float speed() { return glm::length(body("Car").velocity); }
};

TEST_F(WheelTest, ACarAtRestSitsOnItsSpringsWithItsWeightSharedAndNoSlip) {
    load(car(0.55f));
    frames(150);
    EXPECT_NEAR(speed(), 0, 0.02);
    forEachWheel([](WheelCollider& w) {
        WheelHit hit;
        ASSERT_TRUE(w.getGroundHit(hit));
        EXPECT_NEAR(hit.force, 1000 * 9.81f / 4, 40);
        EXPECT_NEAR(hit.point.y, 0, 1e-3);
        EXPECT_NEAR(hit.normal.y, 1, 1e-4);
        EXPECT_NEAR(hit.sidewaysSlip, 0, 0.02);
        EXPECT_NEAR(hit.forwardSlip, 0, 0.02);
        EXPECT_NEAR(w.rpm(), 0, 0.5);
        // Compressed by the weight on the spring: 2452 N / 35000 N/m.
        EXPECT_NEAR(0.3f - w.suspensionLength(), 2452.5f / 35000, 0.01);
        Vec3 position;
        Quat rotation;
        w.getWorldPose(position, rotation);
        EXPECT_NEAR(position.y, 0.35f, 2e-3) << "the tread touches the ground";
    });
}

TEST_F(WheelTest, AWheelInTheAirHasNoContactNoSlipAndHangsAtFullTravel) {
    load(car(5, false));
    frames(3);
    forEachWheel([](WheelCollider& w) {
        WheelHit hit;
        hit.force = 7;  // overwritten with zeros
        EXPECT_FALSE(w.getGroundHit(hit));
        EXPECT_FALSE(w.isGrounded());
        EXPECT_EQ(hit.force, 0);
        EXPECT_EQ(hit.sidewaysSlip, 0);
        EXPECT_EQ(hit.forwardSlip, 0);
        EXPECT_EQ(hit.collider, nullptr);
        Vec3 position;
        Quat rotation;
        w.getWorldPose(position, rotation);
        EXPECT_NEAR(position.y, w.transform().position().y - 0.3f, 1e-5);
    });
}

TEST_F(WheelTest, MotorTorqueSpinsAWheelInTheAirAndTheBrakeStopsItWithoutTurningItRound) {
    load(car(5, false));
    WheelCollider& w = wheel("FL");
    const float inertia = 0.5f * 20 * 0.35f * 0.35f;
    w.motorTorque = 100;
    frames(10);
    const float expected = 100 * 0.2f / inertia * 60 / (2 * std::numbers::pi_v<float>);
    EXPECT_NEAR(w.rpm(), expected, expected * 1e-3);
    w.motorTorque = 0;
    w.brakeTorque = 1e6f;
    frames(2);
    EXPECT_EQ(w.rpm(), 0);
}

TEST_F(WheelTest, ItsRayPassesThroughItsOwnBodyToTheGround) {
    // The body's box wraps the wheels' centres; the wheels still stand on the ground.
    load(car(0.55f, true, R"({"radius": 0.35, "suspensionDistance": 0.3, "center": [0, 0, 0]})"));
    object("Car").getComponent<BoxCollider>()->center = {0, 0, 0};
    frames(100);
    WheelHit hit;
    ASSERT_TRUE(wheel("FL").getGroundHit(hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Ground");
}

TEST_F(WheelTest, DrivenWheelsMoveTheCarAndBrakesStopIt) {
    load(car(0.55f));
    frames(50);
    forEachWheel([](WheelCollider& w) { w.motorTorque = 300; });
    frames(100);
    const float driven = body("Car").velocity.z;
    EXPECT_GT(driven, 5) << "forward is +Z";
    EXPECT_NEAR(wheel("FL").rpm(), driven / 0.35f * 60 / (2 * std::numbers::pi_v<float>), 30)
        << "the tyre rolls with the ground";
    forEachWheel([](WheelCollider& w) {
        w.motorTorque = 0;
        w.brakeTorque = 3000;
    });
    frames(150);
    EXPECT_NEAR(speed(), 0, 0.05);
}

TEST_F(WheelTest, TheTyreHoldsInAGentleTurnAndSlidesInAHardOneAtSpeed) {
    struct Case {
        const char* what;
        float speed, steer;
        bool skids;
    };
    const Case cases[] = {
        {"slow and gentle", 5, 5, false},
        {"slow, full lock", 5, 30, false},
        {"fast and gentle", 20, 2, false},
        {"fast, full lock", 20, 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.reset();
        load(car(0.55f));
        frames(50);
        body("Car").velocity = {0, 0, c.speed};
        forEachWheel([&](WheelCollider& w) {
            w.motorTorque = 0;
            w.brakeTorque = 0;
        });
        // Rolling with the ground from the start.
        wheel("FL").steerAngle = wheel("FR").steerAngle = c.steer;
        float most = 0;
        for (int i = 0; i < 40; ++i) {
            frames(1);
            forEachWheel([&](WheelCollider& w) {
                WheelHit hit;
                if (w.getGroundHit(hit)) most = std::max(most, std::abs(hit.sidewaysSlip));
            });
        }
        if (c.skids) EXPECT_GT(most, 6.5f);
        else EXPECT_LT(most, 2.5f);
    }
}

TEST(TyreModel, TheGripLimitCapsTheForceAndSharesItBetweenTheTwoDirections) {
    const WheelSpec wheel;
    struct Case {
        const char* what;
        float forwardSpeed, sidewaysSpeed;
        float forward, sideways;  // expected, in units of the load
    };
    // A wheel spinning with the ground at 10 m/s under 1000 N, one 0.02 s step.
    const Case cases[] = {
        {"rolling straight: no force", 10, 0, 0, 0},
        {"a small sideways slip is taken away in part", 10, 0.01f, 0, -0.5f * 0.01f * (1000 / 9.81f) / 0.02f / 1000},
        {"a large sideways slip slides at the grip limit", 10, 5, 0, -1},
        {"sliding the other way", 10, -5, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float spin = 10 / wheel.radius;
        const TyreForce f = solveTyre(wheel, spin, 1000, c.forwardSpeed, c.sidewaysSpeed, 0, 0, 0.02f);
        EXPECT_NEAR(f.forward / 1000, c.forward, 1e-3);
        EXPECT_NEAR(f.sideways / 1000, c.sideways, 1e-3);
        EXPECT_EQ(f.sidewaysSlip, c.sidewaysSpeed);
    }
    // Both slips at once share one circle, in the ratio of what each moves:
    // along a rolling wheel mostly its spin, across it the body's share.
    const float carried = 1000 / 9.81f;
    const float along = 1 / (1 / carried + wheel.radius * wheel.radius / wheel.inertia());
    float spin = 0;
    const TyreForce rolling = solveTyre(wheel, spin, 1000, 10, 10, 0, 0, 0.02f);
    EXPECT_NEAR(std::hypot(rolling.forward, rolling.sideways), 1000, 1);
    EXPECT_NEAR(rolling.forward / rolling.sideways, along / (0.5f * carried), 1e-3);
    EXPECT_GT(spin, 0) << "the ground spins a free wheel up";
    // A brake that holds the wheel: it drags straight against the motion, at the grip limit.
    spin = 0;
    const TyreForce locked = solveTyre(wheel, spin, 1000, 10, 10, 0, 1e5f, 0.02f);
    EXPECT_EQ(spin, 0);
    EXPECT_NEAR(locked.forward, locked.sideways, 1e-3);
    EXPECT_NEAR(std::hypot(locked.forward, locked.sideways), 1000, 1);
    EXPECT_EQ(locked.forwardSlip, -10);
    // A weak brake holds the wheel only as far as its torque: 35 N m on a 0.5 m wheel is 70 N.
    spin = 0;
    EXPECT_NEAR(solveTyre(wheel, spin, 1000, 1, 0, 0, 35, 0.02f).forward, -70, 1e-3);
    // Nothing on the ground, no force.
    spin = 3;
    const TyreForce unloaded = solveTyre(wheel, spin, 0, 10, 10, 0, 0, 0.02f);
    EXPECT_EQ(unloaded.forward, 0);
    EXPECT_EQ(unloaded.sideways, 0);
    EXPECT_EQ(suspensionLoad(wheel, 0.1f, -10), 0) << "a spring never pulls";
}

}  // namespace
}  // namespace bookar::test_support
