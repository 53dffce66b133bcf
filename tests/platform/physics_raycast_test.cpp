// Ray casts into the physics scene: nearest first, within the distance, on
// the layers asked for (all but "ignore ray casts" by default).
#include "physics_fixture.h"
#include "platform/physics/collider.h"

namespace bookar::test_support {
namespace {

// Unit boxes along +Z: Near at 5, Ignored at 10 on layer 2, Far at 20 on
// layer 9, and a trigger ball at 30.
class RaycastTest : public PhysicsTest {
protected:
    // Runs before each test, so a test may move or disable objects freely. Along the axis the
    // boxes cover 4.5 to 5.5, 9.5 to 10.5 and 19.5 to 20.5, and the ball 29 to 31.
    void SetUp() override {
        load(R"([{"name": "Near", "transform": {"position": [0, 0, 5]}, "components": [{"type": "BoxCollider"}]},
                 {"name": "Ignored", "layer": 2, "transform": {"position": [0, 0, 10]}, "components": [{"type": "BoxCollider"}]},
                 {"name": "Far", "layer": 9, "transform": {"position": [0, 0, 20]}, "components": [{"type": "BoxCollider"}]},
                 {"name": "Zone", "transform": {"position": [0, 0, 30]},
                  "components": [{"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 1}}]}])");
    }
    // Casts along +Z and returns the names in the order raycastAll gives them, so comparing lists
    // checks the sorting too. The hits vector is passed again on each call, and the expected lists
    // match only if a cast replaces what the last one left there.
    std::vector<std::string> allHits(Vec3 origin, float maxDistance, LayerMask layers = defaultRaycastLayers) {
        physics().raycastAll({origin, {0, 0, 1}}, hits, maxDistance, layers);
        std::vector<std::string> names;
        for (const RaycastHit& hit : hits) names.push_back(hit.collider->gameObject().name);
        return names;
    }
    std::vector<RaycastHit> hits;
};

TEST_F(RaycastTest, TheNearestHitGivesItsPointNormalAndDistance) {
    auto hit = physics().raycast({{0.2f, 0.1f, 0}, {0, 0, 2}});  // the direction need not be unit length
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name, "Near");
    // The distance is in world units, to the front face at 4.5, and not in multiples of the
    // direction's length, which would give 2.25.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4);
    EXPECT_NEAR(hit->point.x, 0.2f, 1e-5);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-4);
    EXPECT_NEAR(hit->normal.z, -1, 1e-5);
}

TEST_F(RaycastTest, DistanceAndLayersLimitWhatIsHit) {
    using Names = std::vector<std::string>;
    struct Case {
        Vec3 origin;
        float maxDistance;
        LayerMask layers;
        Names hits;
    };
    // A mask has one bit per layer, so bit 9 alone picks Far; a default mask takes in layer 2 as
    // well.
    const LayerMask onlyNine{1u << 9}, everyLayer{};
    // The lengths 4.4 and 4.6 lie on either side of Near's front face at 4.5. The origin at z = 6
    // is already past Near's back, and y = 2 passes over everything. The trigger ball counts as a
    // hit like the solid boxes.
    const Case cases[] = {
        {{0, 0, 0}, 1000, defaultRaycastLayers, {"Near", "Far", "Zone"}},
        {{0, 0, 0}, 1000, everyLayer, {"Near", "Ignored", "Far", "Zone"}},
        {{0, 0, 0}, 1000, onlyNine, {"Far"}},
        {{0, 0, 0}, 4.4f, everyLayer, {}},
        {{0, 0, 0}, 4.6f, everyLayer, {"Near"}},
        {{0, 0, 6}, 1000, everyLayer, {"Ignored", "Far", "Zone"}},
        {{0, 2, 0}, 1000, everyLayer, {}},
        {{0, 0, 0}, std::numeric_limits<float>::infinity(), defaultRaycastLayers, {"Near", "Far", "Zone"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(allHits(c.origin, c.maxDistance, c.layers), c.hits) << c.origin.y << " " << c.origin.z << " " << c.maxDistance;
        // The single cast must agree with the first entry of the full list, or find nothing when
        // the list is empty.
        EXPECT_EQ(firstHit(c.origin, {0, 0, 1}, c.maxDistance, c.layers), c.hits.empty() ? "" : c.hits[0]);
    }
}

TEST_F(RaycastTest, RaysSeeCollidersWhereTheirTransformsAreNowAndNotDisabledOnes) {
    object("Near").transform.localPosition = {0, 3, 5};
    // No frame or sync comes between the move and this ray, so the cast itself has to pick up the
    // new transform.
    EXPECT_EQ(firstHit({0, 3, 0}, {0, 0, 1}), "Near");
    EXPECT_EQ(firstHit({0, 0, 0}, {0, 0, 1}), "Far");
    object("Near").transform.localScale = {1, 10, 1};
    physics().syncTransforms();
    // Centred at y = 3, the box now reaches from -2 to 8; unscaled, its bottom was at 2.5 and this
    // ray would pass below.
    EXPECT_EQ(firstHit({0, -1.5f, 0}, {0, 0, 1}), "Near") << "scaled to ten units high";
    object("Far").getComponent<Collider>()->setEnabled(false);
    EXPECT_EQ(allHits({0, 10, 0}, 1000), std::vector<std::string>{});
    EXPECT_EQ(firstHit({0, 0, 0}, {0, 0, 0}), "") << "a ray without a direction meets nothing";
}

TEST_F(RaycastTest, AMeshColliderWithoutTrianglesIsThereButMeetsNothing) {
    // The engine already runs from SetUp, so this load only swaps the scene; the boxes from SetUp
    // must be gone for the list below to hold Behind alone.
    load(R"([{"name": "Empty", "transform": {"position": [0, 0, 5]}, "components": [{"type": "MeshCollider"}]},
             {"name": "Behind", "transform": {"position": [0, 0, 20]}, "components": [{"type": "BoxCollider"}]}])");
    frames(2);
    EXPECT_EQ(allHits({0, 0, 0}, 1000), std::vector<std::string>{"Behind"});
}

}  // namespace
}  // namespace bookar::test_support
