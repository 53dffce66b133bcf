// World positions and turns about a point agree with the products of the
// local matrices, for chains of uniform scales and for chains that shear.
#include <glm/gtc/matrix_transform.hpp>

#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

Mat4 localMatrix(const Transform& t) {
    return glm::translate(Mat4(1), t.localPosition) * glm::mat4_cast(t.localRotation) *
           glm::scale(Mat4(1), t.localScale);
}

Mat4 worldMatrix(const Transform& t) { return t.parent() ? worldMatrix(*t.parent()) * localMatrix(t) : localMatrix(t); }

class TransformChainTest : public EngineTest {};

TEST_F(TransformChainTest, WorldPointsAndTurnsAboutAPointMatchTheMatrixProduct) {
    struct Case {
        const char* name;
        Vec3 middleScale;
    };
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

        const Vec3 expected = Vec3(worldMatrix(middle) * Vec4(leaf.localPosition, 1));
        EXPECT_NEAR(glm::distance(leaf.position(), expected), 0, 1e-5f);
        leaf.setPosition({7, -1, 2});
        EXPECT_NEAR(glm::distance(Vec3(worldMatrix(leaf)[3]), Vec3(7, -1, 2)), 0, 1e-4f);

        // A turn about a world point moves the point along the circle and
        // turns the orientation with it.
        const Vec3 pivot{2, 0, 1};
        const Quat turn = angleAxis(-30, axis::up);
        const Vec3 before = leaf.position();
        const Quat rotationBefore = leaf.rotation();
        leaf.rotateAround(pivot, axis::up, -30);
        EXPECT_NEAR(glm::distance(leaf.position(), pivot + turn * (before - pivot)), 0, 1e-4f);
        EXPECT_GT(std::abs(glm::dot(leaf.rotation(), turn * rotationBefore)), 1 - 1e-5f);
        engine.reset();
    }
}

}  // namespace
}  // namespace bookar::test_support
