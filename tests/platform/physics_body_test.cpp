// Rigid bodies over physics steps: gravity, velocities and forces set in
// code, drag, kinematic bodies that follow their transforms, collisions.
#include <cmath>

#include "physics_fixture.h"
#include "platform/physics/collider.h"

namespace bookar::test_support {
namespace {

// Runs small scenes step by step and compares poses and velocities with sums worked out by hand.
// Each test loads its bodies through the fixture, which already runs one step, then sets
// velocities, forces or transforms in code and calls frames to let the simulation take them up.
// Results come back through the same Rigidbody and transform objects, or through rays that show
// where the colliders went. The expected values rest on one step of this length per frame, so a
// different frame length would break them.
constexpr float step = 0.02f;

TEST_F(PhysicsTest, ADynamicBodyFallsAndWritesItsPoseAndVelocityBack) {
    load(R"([{"name": "Ball", "transform": {"position": [0, 10, 0]},
              "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}]}])");
    frames(49);  // 50 steps, one second
    // The solver integrates the velocity first, then the position, each step.
    const float g = 9.81f;
    EXPECT_NEAR(body("Ball").velocity.y, -g * 50 * step, 1e-3);
    // After n steps the fall is g * step² * (1 + 2 + … + n), here 9.81 * 0.0004 * 1275 = 5.003, so
    // the ball is at 4.997. The textbook g * t² / 2 gives 4.905, which is well outside the
    // tolerance, so the check pins the order of integration.
    EXPECT_NEAR(object("Ball").transform.position().y, 10 - g * step * step * 50 * 51 / 2, 1e-3);
    EXPECT_FLOAT_EQ(object("Ball").transform.position().x, 0);
}

TEST_F(PhysicsTest, VelocityForcesAndDragSetInCodeAreTakenAtTheNextStep) {
    load(R"([{"name": "Free", "components": [{"type": "Rigidbody", "fields": {"useGravity": false, "mass": 2}}]},
             {"name": "Dragged", "transform": {"position": [0, 5, 0]},
              "components": [{"type": "Rigidbody", "fields": {"useGravity": false, "drag": 3}},
                             {"type": "BoxCollider"}]}])");
    Rigidbody& free = body("Free");
    free.velocity = {1, 0, 0};
    frames(10);
    // Ten steps at 1 unit a second make 0.2 units; without gravity or a drag field nothing may
    // slow the body.
    EXPECT_NEAR(object("Free").transform.position().x, 10 * step, 1e-5);
    // 4 N on 2 kg for one step of 0.02 s.
    free.addForce({0, 4, 0});
    frames(1);
    EXPECT_NEAR(free.velocity.y, 2 * step, 1e-5);
    frames(1);
    EXPECT_NEAR(free.velocity.y, 2 * step, 1e-5) << "a force lasts one step";

    // A drag of 3 keeps 1 - 3 * 0.02 of the velocity each step.
    Rigidbody& dragged = body("Dragged");
    dragged.velocity = {0, 0, 10};
    frames(2);
    // Two steps leave 10 * 0.94 * 0.94 = 8.836.
    EXPECT_NEAR(dragged.velocity.z, 10 * 0.94f * 0.94f, 1e-3);
}

TEST_F(PhysicsTest, AKinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    load(R"([{"name": "Pusher", "components": [{"type": "Rigidbody", "fields": {"isKinematic": true}},
                                               {"type": "BoxCollider"}]},
             {"name": "Crate", "transform": {"position": [2, 0, 0]},
              "components": [{"type": "Rigidbody", "fields": {"useGravity": false}}, {"type": "BoxCollider"}]}])");
    frames(5);
    EXPECT_EQ(object("Pusher").transform.position(), Vec3(0)) << "gravity does not move a kinematic body";
    // The boxes are one unit wide, so their faces start 1 unit apart and meet after 20 moves of
    // 0.05. The other 20 moves push the crate from 2 to about 3. One step follows each move, so
    // the pusher sweeps along instead of jumping into the crate.
    for (int i = 0; i < 40; ++i) {
        object("Pusher").transform.translate({0.05f, 0, 0});
        frames(1);
    }
    EXPECT_NEAR(object("Pusher").transform.position().x, 2, 1e-5);
    EXPECT_GT(object("Crate").transform.position().x, 2.9f) << "pushed ahead of the kinematic box";
    EXPECT_GT(body("Crate").velocity.x, 0);

    // Made dynamic, it falls from where it was moved to.
    body("Pusher").isKinematic = false;
    // Ten steps of free fall come to 9.81 * 0.0004 * 55 = 0.216 units, so -0.1 leaves room.
    frames(10);
    EXPECT_LT(object("Pusher").transform.position().y, -0.1f);
}

TEST_F(PhysicsTest, ABodyComesToRestOnAStaticColliderAndATransformSetInCodeMovesIt) {
    load(R"([{"name": "Ground", "transform": {"position": [0, -0.5, 0]},
              "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
             {"name": "Crate", "transform": {"position": [0, 2, 0]},
              "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]}])");
    // The ground's top is at y = 0, so a unit crate rests with its centre at 0.5. Falling 1.5
    // units takes about 0.55 s, and 150 steps give it 3 s to settle.
    frames(150);
    EXPECT_NEAR(object("Crate").transform.position().y, 0.5f, 0.05f);
    EXPECT_NEAR(body("Crate").velocity.y, 0, 0.05f);

    object("Crate").transform.setPosition({5, 3, 0});
    // One step from rest falls only about 0.004 units, enough to end below 3 while x stays at 5.
    frames(1);
    EXPECT_NEAR(object("Crate").transform.position().x, 5, 1e-4);
    EXPECT_LT(object("Crate").transform.position().y, 3) << "falls again from the new place";
}

TEST_F(PhysicsTest, AForceAwayFromTheCentreOfMassTurnsTheBody) {
    load(R"([{"name": "Centred", "components": [{"type": "Rigidbody", "fields": {"useGravity": false}},
                                                {"type": "BoxCollider"}]},
             {"name": "Shifted", "transform": {"position": [5, 0, 0]},
              "components": [{"type": "Rigidbody", "fields": {"useGravity": false, "centerOfMass": [0, -0.5, 0]}},
                             {"type": "BoxCollider"}]}])");
    for (const char* name : {"Centred", "Shifted"}) {
        Rigidbody& rb = body(name);
        // A force through the centre of mass has no lever arm and gives no torque, wherever that
        // centre lies in the box.
        rb.addForceAtPosition({0, 0, 10}, rb.worldCenterOfMass());
    }
    frames(10);
    // The absolute value is taken because a quaternion and its negative are the same rotation; 1
    // means not turned.
    EXPECT_NEAR(std::abs(object("Centred").transform.rotation().w), 1, 1e-6) << "a push at the centre of mass";
    EXPECT_NEAR(std::abs(object("Shifted").transform.rotation().w), 1, 1e-6);
    EXPECT_NEAR(body("Shifted").worldCenterOfMass().y, -0.5f, 1e-5);

    Rigidbody& off = body("Centred");
    // The lever arm of 0.5 up and the force of 10 along Z give a torque of 5 about X. The limit of
    // 0.9999 on w below asks for a turn of more than about 1.6 degrees.
    off.addForceAtPosition({0, 0, 10}, off.transform().position() + Vec3(0, 0.5f, 0));
    frames(10);
    EXPECT_LT(std::abs(object("Centred").transform.rotation().w), 0.9999f) << "a push above it turns it";

    // Centres of mass moved in code, onto the object's origin and off it.
    body("Shifted").centerOfMass = Vec3(0);
    body("Centred").centerOfMass = {0, 0.5f, 0};
    // Taken before the three steps, while the body still drifts from its push; the ray finds it as
    // long as the drift stays under half a box.
    const Vec3 shiftedAt = object("Shifted").transform.position();
    frames(3);
    EXPECT_EQ(firstHit(shiftedAt + Vec3(0, 10, 0), {0, -1, 0}), "Shifted");
    EXPECT_EQ(firstHit(object("Centred").transform.position() + Vec3(0, 10, 0), {0, -1, 0}), "Centred");
}

TEST_F(PhysicsTest, CollidersBelowABodyMoveWithItAndADisabledBodyLeavesThemStatic) {
    load(R"([{"id": "cart", "name": "Cart", "transform": {"position": [0, 10, 0]},
              "components": [{"type": "Rigidbody", "fields": {"useGravity": false}}]},
             {"name": "Bumper", "parent": "cart", "transform": {"position": [3, 0, 0]},
              "components": [{"type": "SphereCollider"}]}])");
    EXPECT_EQ(object("Bumper").getComponent<Collider>()->attachedRigidbody(), &body("Cart"));
    body("Cart").velocity = {0, 0, 5};
    // At 5 units a second, ten steps of 0.02 s carry the cart and its child 1 unit along Z.
    frames(10);
    EXPECT_EQ(firstHit({3, 20, 1}, {0, -1, 0}), "Bumper") << "the child's collider went with the cart";
    EXPECT_EQ(firstHit({3, 20, 0}, {0, -1, 0}, 1000), "") << "and is no longer where it started";

    body("Cart").setEnabled(false);
    EXPECT_EQ(object("Bumper").getComponent<Collider>()->attachedRigidbody(), nullptr);
    const Vec3 before = object("Cart").transform.position();
    // The velocity of 5 would carry an enabled body another 0.5 units in these steps.
    frames(5);
    EXPECT_EQ(object("Cart").transform.position(), before);
    EXPECT_EQ(firstHit({3, 20, 1}, {0, -1, 0}), "Bumper");
}

}  // namespace
}  // namespace bookar::test_support
