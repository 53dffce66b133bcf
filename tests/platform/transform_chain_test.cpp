// World positions and turns about a point agree with the products of the
// local matrices, for chains of uniform scales and for chains that shear.
#include <glm/gtc/matrix_transform.hpp>

#include "platform/base/rotation.h"
#include "platform/core/game_object.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

// Read from right to left: a point is scaled first, then turned, then moved.
Mat4 localMatrix(const Transform& t) {
    return glm::translate(Mat4(1), t.localPosition) * glm::mat4_cast(t.localRotation) *
           glm::scale(Mat4(1), t.localScale);
}

// Climbs to the root and multiplies on the way back, so the outermost parent is applied last. The
// tests compare Transform's own results with this product.
Mat4 worldMatrix(const Transform& t) { return t.parent() ? worldMatrix(*t.parent()) * localMatrix(t) : localMatrix(t); }

class TransformChainTest : public EngineTest {};

TEST_F(TransformChainTest, WorldPointsAndTurnsAboutAPointMatchTheMatrixProduct) {
    struct Case {
        const char* name;
        Vec3 middleScale;
    };
    // A uniform scale can change places with a turn. A stretch cannot, and with turned objects
    // below it the chain shears, so it can no longer be written as one position, turn and scale.
    const Case cases[] = {{"uniform scales", Vec3(2.5f)}, {"a stretched middle", Vec3(0.5f, 3, 1.5f)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        Transform& root = engine->createObject("root").transform;
        Transform& middle = engine->createObject("middle", &root).transform;
        Transform& leaf = engine->createObject("leaf", &middle).transform;
        root.localPosition = {1, 2, 3};
        root.localRotation = fromEuler({10, 20, 30});
        root.localScale = Vec3(0.6f);
        middle.localPosition = {-4, 0.5f, 2};
        middle.localRotation = fromEuler({0, 45, 15});
        middle.localScale = c.middleScale;
        leaf.localPosition = {0.3f, -0.2f, 0.7f};
        leaf.localRotation = fromEuler({5, 0, 60});

        // The leaf's local position is a point in the middle's space, so the middle's matrix takes
        // it to the world; the 1 lets translations count.
        const Vec3 expected = Vec3(worldMatrix(middle) * Vec4(leaf.localPosition, 1));
        EXPECT_NEAR(glm::distance(leaf.position(), expected), 0, 1e-5f);
        // Takes a world position, so the local one has to be worked back through both parents. The
        // fourth column of the leaf's matrix shows where it ended up.
        leaf.setPosition({7, -1, 2});
        EXPECT_NEAR(glm::distance(Vec3(worldMatrix(leaf)[3]), Vec3(7, -1, 2)), 0, 1e-4f);

        // A turn about a world point moves the point along the circle and
        // turns the orientation with it.
        const Vec3 pivot{2, 0, 1};
        const Quat turn = angleAxis(-30, axis::up);
        const Vec3 before = leaf.position();
        const Quat rotationBefore = leaf.rotation();
        // From the pivot the leaf is at (5, -1, 1). Turned by -30 degrees that becomes about
        // (3.83, -1, 3.37), which puts the leaf near (5.83, -1, 4.37).
        leaf.rotateAround(pivot, axis::up, -30);
        EXPECT_NEAR(glm::distance(leaf.position(), pivot + turn * (before - pivot)), 0, 1e-4f);
        // The dot product of two unit quaternions is the cosine of half the angle between them,
        // and its sign does not matter since q and -q are the same turn. This bound lets about
        // half a degree through.
        EXPECT_GT(std::abs(glm::dot(leaf.rotation(), turn * rotationBefore)), 1 - 1e-5f);
        // Ends the engine along with this case's objects; the references above must not be used
        // after this.
        engine.reset();
    }
}

// Turning about another object gives what turning about that object's world
// position gives, wherever the two sit in the hierarchy.
TEST_F(TransformChainTest, TurningAboutAnObjectMatchesTurningAboutItsWorldPosition) {
    start();
    // The caller holds on to the returned references while it creates more objects, so this relies
    // on a transform staying at its address.
    auto make = [&](const char* name, Transform* parent, Vec3 position, Vec3 euler, Vec3 scale) -> Transform& {
        Transform& t = engine->createObject(name, parent).transform;
        t.localPosition = position;
        t.localRotation = fromEuler(euler);
        t.localScale = scale;
        return t;
    };
    Transform& root = make("root", nullptr, {1, 2, 3}, {10, 20, 30}, Vec3(0.6f));
    Transform& group = make("group", &root, {-4, 0.5f, 2}, {0, 45, 15}, Vec3(2.5f));
    Transform& body = make("body", &group, {0.3f, -0.2f, 0.7f}, {5, 0, 60}, Vec3(0.4f));
    Transform& moon = make("moon", &body, {1.5f, 0, 0}, {0, 30, 0}, Vec3(0.2f));
    Transform& sibling = make("sibling", &group, {2, 1, -1}, {0, -20, 0}, Vec3(1.5f));
    Transform& nephew = make("nephew", &sibling, {0.5f, 0.5f, 0}, {30, 0, 0}, Vec3(3));
    Transform& stretched = make("stretched", &root, {1, 1, 1}, {0, 10, 0}, {1, 2, 3});
    Transform& stretchedChild = make("stretched child", &stretched, {0.2f, 0, 0.4f}, {0, 0, 20}, Vec3(1));
    // A scale of -2 on all three axes mirrors the space as well as doubling it.
    Transform& mirrored = make("mirrored", &root, {0, -1, 2}, {15, 0, 0}, Vec3(-2));
    Transform& mirroredChild = make("mirrored child", &mirrored, {1, 0, 0}, {0, 40, 0}, Vec3(1));
    Transform& other = make("other", nullptr, {5, 0, -3}, {0, 70, 0}, Vec3(0.5f));
    Transform& otherChild = make("other child", &other, {1, 1, 0}, {0, 0, 0}, Vec3(2));
    struct Case {
        const char* what;
        Transform& moved;
        Transform& pivot;
    };
    const Case cases[] = {
        {"the pivot is the parent", body, group},
        {"the pivot is a sibling", body, sibling},
        {"the pivot is below a sibling", body, nephew},
        {"the pivot is the object itself", body, body},
        {"the pivot is below the object", body, moon},
        {"the pivot is above the parent", moon, root},
        {"the pivot is in another tree", body, otherChild},
        {"the object is a root", other, nephew},
        {"the object is a root turning about its child", other, otherChild},
        {"a stretched parent", stretchedChild, stretched},
        {"a mirrored parent", mirroredChild, mirrored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec3 position = c.moved.localPosition;
        const Quat rotation = c.moved.localRotation;
        // This first call supplies the expected result. The axis is not of unit length.
        c.moved.rotateAround(c.pivot.position(), Vec3(0.2f, 1, -0.1f), 35);
        const Vec3 expectedPosition = c.moved.position();
        const Quat expectedRotation = c.moved.rotation();
        // Both calls must start from the same pose. This matters most where the pivot is the
        // object itself or lies below it, because the first turn may have moved the pivot too.
        c.moved.localPosition = position;
        c.moved.localRotation = rotation;
        c.moved.rotateAround(c.pivot, Vec3(0.2f, 1, -0.1f), 35);
        EXPECT_NEAR(glm::distance(c.moved.position(), expectedPosition), 0, 1e-5f);
        EXPECT_GT(std::abs(glm::dot(c.moved.rotation(), expectedRotation)), 1 - 1e-6f);
        // Later cases use the same objects, as the one moved or as part of the pivot's chain, so
        // the pose is put back.
        c.moved.localPosition = position;
        c.moved.localRotation = rotation;
    }
}

}  // namespace
}  // namespace bookar::test_support
