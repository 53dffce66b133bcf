// The dump walks the tree once: each entry's path and world pose come from
// its parent's, and agree with what the transforms themselves say.
#include "host/dump.h"

#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

class DumpTest : public EngineTest {};

TEST_F(DumpTest, DeepChainsGiveEachObjectItsPathAndWorldPose) {
    // A chain that turns, moves and scales unevenly at every level, beside a
    // survivor with a child, and roots in order.
    constexpr int depth = 300;
    std::string objects = R"([{"id": "o0", "name": "n", "transform": {"position": [1, 2, 3]}})";
    for (int i = 1; i < depth; ++i)
        objects += R"(, {"id": "o)" + std::to_string(i) + R"(", "name": "n", "parent": "o)" + std::to_string(i - 1) +
                   R"(", "transform": {"position": [0.01, 0.002, 0], "euler": [1, 2, 3], "scale": [1.001, 0.999, 1]}})";
    objects += R"(, {"id": "kept", "name": "Kept"}, {"name": "Child", "parent": "kept", "active": false}])";
    writeScene("chain", objects);
    start();
    ASSERT_TRUE(engine->scenes.load("chain"));
    frames(1);
    engine->keepAcrossLoads(*engine->find("Kept"));

    std::vector<GameObject*> walked;
    engine->world.forEachObject([&](GameObject& object) { walked.push_back(&object); });
    nlohmann::json dump = dumpScenes(*engine);
    ASSERT_EQ(dump.size(), walked.size());
    ASSERT_EQ(dump.size(), static_cast<size_t>(depth + 2));
    for (size_t i = 0; i < walked.size(); ++i) {
        SCOPED_TRACE(i);
        const GameObject& object = *walked[i];
        const nlohmann::json& entry = dump[i];
        ASSERT_EQ(entry["path"], object.path());
        EXPECT_EQ(entry["scene"], object.survivesLoads() ? "survivors" : "chain");
        EXPECT_EQ(entry["activeInHierarchy"], object.activeInHierarchy());
        const Vec3 p = object.transform.position();
        const Quat r = object.transform.rotation();
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(entry["position"][k].get<float>(), p[k], 1e-4f) << k;
        const float expected[] = {r.x, r.y, r.z, r.w};
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(entry["rotation"][k].get<float>(), expected[k], 1e-5f) << k;
        EXPECT_EQ(entry["scale"][0].get<float>(), object.transform.localScale.x);
    }
    EXPECT_EQ(dump[depth]["path"], "Kept");
    EXPECT_EQ(dump[depth + 1]["path"], "Kept/Child");
    EXPECT_EQ(dump[depth + 1]["scene"], "survivors");
}

}  // namespace
}  // namespace bookar::test_support
