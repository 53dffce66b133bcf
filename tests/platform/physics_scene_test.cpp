// Bodies and colliders read from scene files: shapes the simulation cannot
// take are refused at load, naming the object and the field.
#include "physics_fixture.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"

namespace bookar::test_support {
namespace {

// Feeds component descriptions through scene files and checks that bad values stop the load while
// good shapes end up where rays expect them. The first test writes one scene per bad value, starts
// the engine once, loads them in turn and matches the last log line against the expected object,
// field and reason. The second loads a capsule and a mesh through the fixture and probes just
// inside and just outside their edges.
TEST_F(PhysicsTest, ShapesAndMassesTheSimulationCannotTakeAreSceneLoadErrors) {
    struct Case {
        std::string component;
        std::string error;
    };
    // 1e39 is beyond the largest 32-bit float, about 3.4e38. Of the mesh rows, the first uses
    // index 2 with only two vertices, the second puts three points on one line, and the third has
    // no indices at all. A mesh given as empty lists is refused, whereas a MeshCollider with no
    // mesh field loads.
    const Case cases[] = {
        {R"({"type": "Rigidbody", "fields": {"mass": -1}})", "component Rigidbody field mass: must not be negative"},
        {R"({"type": "Rigidbody", "fields": {"drag": -0.5}})", "component Rigidbody field drag: must not be negative"},
        {R"({"type": "SphereCollider", "fields": {"radius": 0}})", "component SphereCollider field radius: must be above zero"},
        {R"({"type": "BoxCollider", "fields": {"size": [1, 0, 1]}})", "component BoxCollider field size: must be above zero"},
        {R"({"type": "BoxCollider", "fields": {"size": [1, 1e39, 1]}})", "component BoxCollider field size: number out of the 32-bit float range"},
        {R"({"type": "CapsuleCollider", "fields": {"height": -2}})", "component CapsuleCollider field height: must not be negative"},
        {R"({"type": "CapsuleCollider", "fields": {"direction": "W"}})", "component CapsuleCollider field direction: expected one of: X, Y, Z"},
        {R"({"type": "MeshCollider", "fields": {"mesh": {"vertices": [[0, 0, 0], [1, 0, 0]], "triangles": [0, 1, 2]}}})",
         "component MeshCollider field mesh: a triangle names a vertex it does not have"},
        {R"({"type": "MeshCollider", "fields": {"mesh": {"vertices": [[0, 0, 0], [1, 0, 0], [2, 0, 0]], "triangles": [0, 1, 2]}}})",
         "component MeshCollider field mesh: has no area"},
        {R"({"type": "MeshCollider", "fields": {"mesh": {"vertices": [], "triangles": []}}})",
         "component MeshCollider field mesh: needs whole triangles, three indices each"},
    };
    // Fine comes first so that Rock sits at index 1, which the message has to name as objects[1].
    for (size_t i = 0; i < std::size(cases); ++i)
        writeScene("bad" + std::to_string(i), R"([{"name": "Fine"}, {"name": "Rock", "components": [)" +
                                                  cases[i].component + "]}]");
    start();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Emptied before each load, so the last line cannot be left over from an earlier case.
        engine->log.lines.clear();
        EXPECT_FALSE(engine->scenes.load("bad" + std::to_string(i))) << c.component;
        // Has to stop the test on failure, because back() on an empty vector is undefined.
        ASSERT_FALSE(engine->log.lines.empty());
        EXPECT_NE(engine->log.lines.back().text.find("objects[1] \"Rock\": " + c.error), std::string::npos)
            << engine->log.lines.back().text;
    }
}

TEST_F(PhysicsTest, ACapsuleAndAMeshFromASceneAreHitWhereTheirShapesAre) {
    load(R"([{"name": "Pill", "transform": {"position": [0, 0, 10]},
              "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.5, "height": 4, "direction": "X"}}]},
             {"name": "Floor", "transform": {"position": [0, -1, 0]},
              "components": [{"type": "MeshCollider", "fields": {"mesh": {
                  "vertices": [[-5, 0, -5], [5, 0, -5], [5, 0, 5], [-5, 0, 5]], "triangles": [0, 2, 1, 0, 3, 2]}}}]}])");
    // The height of 4 includes the rounded ends, so the pill reaches 2 units each way along X. At
    // 1.9 the ray is 0.4 from the end cap's centre at 1.5, inside the radius of 0.5.
    EXPECT_EQ(firstHit({1.9f, 0, 0}, {0, 0, 1}), "Pill") << "within the rounded end along X";
    EXPECT_EQ(firstHit({2.1f, 0, 0}, {0, 0, 1}), "");
    EXPECT_EQ(firstHit({0, 0.9f, 0}, {0, 0, 1}), "") << "half a unit thick";
    // The point x = 4, z = 4 lies on the diagonal the two triangles share, so the ray must not
    // slip between them. From y = 5 down to the floor at -1 is 6 units.
    auto floor = physics().raycast({{4, 5, 4}, {0, -1, 0}});
    ASSERT_TRUE(floor);
    EXPECT_EQ(floor->collider->gameObject().name, "Floor");
    EXPECT_NEAR(floor->distance, 6, 1e-4);
    EXPECT_EQ(firstHit({6, 5, 0}, {0, -1, 0}), "") << "beyond the mesh's edge";
}

}  // namespace
}  // namespace bookar::test_support
