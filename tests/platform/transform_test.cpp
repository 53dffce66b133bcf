
/*
 * Pins down the conventions of rotations and transforms with small cases worked out by hand: the
 * order of Euler angles, the sense of a turn, reparenting, turning, looking at a target and the
 * order of children. The first three tests call the maths functions directly and need no engine;
 * the others create their objects in an engine started for each test. Vectors are compared
 * component by component and rotations regardless of sign, all with the same tolerance.
 */
#include "platform/base/rotation.h"
#include "platform/core/game_object.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

constexpr float tolerance = 1e-4f;

void expectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Same rotation (q and -q are the same turn).
void expectSameRotation(Quat actual, Quat expected) {
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, tolerance);
}

TEST(EngineMath, EulerAnglesTurnZThenXThenYInALeftHandedWorld) {
    struct Case {
        Vec3 euler, vector, expected;
    } cases[] = {
        {{0, 90, 0}, axis::forward, axis::right},   // clockwise seen from above
        {{90, 0, 0}, axis::forward, -axis::up},     // positive pitch looks down
        {{0, 0, 90}, axis::right, axis::up},
        // Z first: right turns to up, then X tips up to forward, then Y turns forward to right.
        {{90, 90, 90}, axis::right, axis::right},
        {{0, 90, 90}, axis::right, axis::up},
        {{90, 0, 90}, axis::right, axis::forward},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "euler " << c.euler.x << " " << c.euler.y << " " << c.euler.z);
        expectNear(fromEuler(c.euler) * c.vector, c.expected);
    }
}

TEST(EngineMath, ATurnAboutAnAxisTakesTheAxisAtAnyLength) {
    // The length of the axis must not change the angle, so (0, 3, 0) turns just as far as up does.
    // A zero axis names no direction, and the result is no turn.
    struct Case {
        Vec3 axis;
        float degrees;
        Quat expected;
    } cases[] = {
        {axis::up, 90, glm::angleAxis(glm::radians(90.0f), axis::up)},
        {{0, 3, 0}, 90, glm::angleAxis(glm::radians(90.0f), axis::up)},
        {{1, 1, 0}, -60, glm::angleAxis(glm::radians(-60.0f), glm::normalize(Vec3(1, 1, 0)))},
        {{0, 0, 0}, 45, identityRotation()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "axis " << c.axis.x << " " << c.axis.y << " " << c.axis.z);
        expectSameRotation(angleAxis(c.degrees, c.axis), c.expected);
    }
    expectNear(angleAxis(90, axis::up) * axis::forward, axis::right);  // clockwise seen from above
}

TEST(EngineMath, EulerAnglesComeBackFromTheirRotation) {
    Vec3 cases[] = {{10, 20, 30}, {350, 0, 0}, {45, 200, 300}, {0, 0, 0}, {89, 10, 0}};
    for (Vec3 euler : cases) {
        SCOPED_TRACE(::testing::Message() << euler.x << " " << euler.y << " " << euler.z);
        Vec3 back = toEuler(fromEuler(euler));
        expectSameRotation(fromEuler(back), fromEuler(euler));
        // The angles themselves must return, so 350 comes back as 350 and not as -10. A pitch of
        // 89 is close to straight down, but yaw and roll can still be told apart.
        expectNear(back, euler);
    }
    // Straight down: yaw and roll share an axis; the turn is still the same.
    expectSameRotation(fromEuler(toEuler(fromEuler({90, 30, 40}))), fromEuler({90, 30, 40}));
}

class TransformTest : public EngineTest {
protected:
    void SetUp() override { start(); }
    Transform& make(const std::string& name, Transform* parent = nullptr) {
        return engine->createObject(name, parent).transform;
    }
};

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
    Transform& parent = make("parent");
    parent.localPosition = {1, 2, 3};
    parent.setLocalEulerAngles({0, 90, 0});
    parent.localScale = {2, 2, 2};
    Transform& child = make("child");
    child.localPosition = {5, 0, 0};
    child.setLocalEulerAngles({10, 20, 30});
    Vec3 position = child.position();
    Quat rotation = child.rotation();

    // Keeping the world pose means new local values. The child at (5, 0, 0) is (4, -2, -3) from
    // the parent; undoing the 90 degree turn gives (3, -2, 4), and halving for the parent's scale
    // gives (1.5, -1, 2).
    ASSERT_TRUE(child.setParent(&parent));
    expectNear(child.position(), position);
    expectSameRotation(child.rotation(), rotation);
    // The world scale stays 1 under a parent of scale 2, so the local scale has become 0.5.
    expectNear(child.lossyScale(), {1, 1, 1});
    expectNear(child.localPosition, {1.5f, -1, 2});  // (4, -2, -3) in the parent's turned, doubled frame

    ASSERT_TRUE(child.setParent(nullptr, false));
    expectNear(child.localPosition, {1.5f, -1, 2});  // local values kept: it moved
    // An object can be put neither under itself nor, as below, under its own child; setParent then
    // returns false.
    EXPECT_FALSE(parent.setParent(&parent));
    Transform& grandchild = make("grandchild", &parent);
    EXPECT_FALSE(parent.setParent(&grandchild));  // no cycles
}

TEST_F(TransformTest, RotateAboutAPointMovesAndTurns) {
    Transform& moon = make("moon");
    moon.localPosition = {2, 0, 0};
    // The moon is (1, 0, 0) from the pivot, which turns to (0, 0, -1).
    moon.rotateAround({1, 0, 0}, axis::up, 90);
    expectNear(moon.position(), {1, 0, -1});  // clockwise from above: +X goes to -Z
    expectNear(moon.forward(), axis::right);
}

TEST_F(TransformTest, RotateInOwnOrWorldSpace) {
    Transform& body = make("body");
    body.setLocalEulerAngles({0, 0, 90});
    body.rotate({0, 90, 0}, Space::Self);   // about its own (tipped) up, which is world -X
    expectNear(body.up(), -axis::right);
    expectNear(body.forward(), axis::up);
    // Sets the pose back, so that the world turn starts from the same roll as the one above.
    body.setLocalEulerAngles({0, 0, 90});
    body.rotate(axis::up, 90, Space::World);
    expectNear(body.forward(), axis::right);
}

TEST_F(TransformTest, LookAtFacesTheTargetWithUpAsHinted) {
    Transform& camera = make("camera");
    camera.localPosition = {0, 0, -5};
    camera.lookAt({0, 0, 0});
    expectNear(camera.forward(), axis::forward);
    expectNear(camera.up(), axis::up);
    // With the target right overhead, world up runs along the view and cannot say where the top of
    // the picture goes, so another hint is given.
    camera.lookAt({0, 5, -5}, axis::forward);  // straight up, with the top of the picture forward
    expectNear(camera.forward(), axis::up);
    expectNear(camera.up(), axis::forward);
}

TEST_F(TransformTest, ChildrenKeepTheirOrder) {
    Transform& parent = make("parent");
    Transform& a = make("a", &parent);
    Transform& b = make("b", &parent);
    Transform& c = make("c", &parent);
    EXPECT_EQ(&parent.child(0), &a);
    // Moving c to the front shifts the others back without changing their order, so b goes from
    // index 1 to 2.
    c.setSiblingIndex(0);
    EXPECT_EQ(parent.children(), (std::vector<Transform*>{&c, &a, &b}));
    EXPECT_EQ(b.siblingIndex(), 2u);
    EXPECT_EQ(parent.find("b"), &b);
    EXPECT_EQ(b.gameObject().path(), "parent/b");
}

}  // namespace
}  // namespace bookar::test_support
