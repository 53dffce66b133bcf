// Gravity towards the page: it follows its object's down axis while the
// object lives, and is given back as it was when the object goes.
#include "ar/ar_rig.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace bookar::test_support {
namespace {

class PageGravityTest : public ARSceneTest {};

TEST_F(PageGravityTest, ABodyFallsTowardsTheTippedPageAndTheGravityReturnsWhenTheSceneEnds) {
    writeScene("Plain", R"([{"name": "Nothing"}])");
    load("Road", R"({"id": "road", "name": "Road", "transform": {"euler": [-55, 0, 0]}, "components": [{"type": "PageGravity"}]},
                    {"name": "Ball", "parent": "road", "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}]})");
    frames(25);
    const Vec3 down = at("Road").rotation() * Vec3(0, -1, 0);
    expectNear(engine->system<Physics>().gravity, down * 9.81f, 1e-4f);
    const Vec3 velocity = engine->find("Ball")->getComponent<Rigidbody>()->velocity;
    EXPECT_GT(glm::length(velocity), 2.0f) << "it falls";
    expectNear(glm::normalize(velocity), down, 1e-3f);

    // The page turns: the pull turns with it at the next step.
    at("Road").setRotation(identityRotation());
    frames(1);
    expectNear(engine->system<Physics>().gravity, {0, -9.81f, 0}, 1e-5f);
    at("Road").setRotation(angleAxis(90, axis::right));
    frames(1);
    EXPECT_GT(glm::length(engine->system<Physics>().gravity - Vec3(0, -9.81f, 0)), 1);

    ASSERT_TRUE(engine->scenes.load("Plain"));
    frames(2);
    expectNear(engine->system<Physics>().gravity, {0, -9.81f, 0}, 1e-6f);
}

}  // namespace
}  // namespace bookar::test_support
