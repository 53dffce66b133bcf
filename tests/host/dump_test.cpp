// The dump walks the tree once: each entry's path and world pose come from
// its parent's, and agree with what the transforms themselves say; each
// component's author-set fields show their current values.
#include "host/dump.h"

#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/ui/label.h"
#include "platform/ui/value_control.h"

#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

// Loads a scene into an engine, runs one frame, changes something and compares the dump with the
// live objects. One test checks the tree: order, paths, scene names and world poses. The other
// checks the field values of each component as exact JSON text. Both rely on the dump listing
// objects in the order of the world's own walk, since they address entries by index.
class DumpTest : public EngineTest {};

TEST_F(DumpTest, DeepChainsGiveEachObjectItsPathAndWorldPose) {
    // A chain that turns, moves and scales unevenly at every level, beside a
    // survivor with a child, and roots in order.
    constexpr int depth = 300;
    std::string objects = R"([{"id": "o0", "name": "n", "transform": {"position": [1, 2, 3]}})";
    // Each object hangs under the one before it, linked by id: o1 under o0, o2 under o1. They
    // share the name "n", so o2 has the path "n/n/n".
    for (int i = 1; i < depth; ++i)
        objects += R"(, {"id": "o)" + std::to_string(i) + R"(", "name": "n", "parent": "o)" + std::to_string(i - 1) +
                   R"(", "transform": {"position": [0.01, 0.002, 0], "euler": [1, 2, 3], "scale": [1.001, 0.999, 1]}})";
    objects += R"(, {"id": "kept", "name": "Kept"}, {"name": "Child", "parent": "kept", "active": false}])";
    writeScene("chain", objects);
    start();
    ASSERT_TRUE(engine->scenes.load("chain"));
    frames(1);
    // Done after loading, so the same objects must now be listed under "survivors" instead of
    // "chain"; the child moves along with its parent.
    engine->keepAcrossLoads(*engine->find("Kept"));

    std::vector<GameObject*> walked;
    engine->world.forEachObject([&](GameObject& object) { walked.push_back(&object); });
    nlohmann::json dump = dumpScenes(*engine);
    ASSERT_EQ(dump.size(), walked.size());
    // The 300 chain objects plus Kept and its inactive child make 302, so inactive objects are
    // listed too.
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
        // The tolerances leave room for float rounding that adds up over 300 levels.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(entry["position"][k].get<float>(), p[k], 1e-4f) << k;
        const float expected[] = {r.x, r.y, r.z, r.w};
        // Compared number by number, so the sign of the quaternion must agree as well, although
        // its negation would be the same rotation.
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(entry["rotation"][k].get<float>(), expected[k], 1e-5f) << k;
        // Unlike position and rotation, the scale is the object's local one, and it must match
        // exactly.
        EXPECT_EQ(entry["scale"][0].get<float>(), object.transform.localScale.x);
    }
    EXPECT_EQ(dump[depth]["path"], "Kept");
    EXPECT_EQ(dump[depth + 1]["path"], "Kept/Child");
    EXPECT_EQ(dump[depth + 1]["scene"], "survivors");
}

// What the scene set and what the run changed since, in the shape a scene
// file gives it, floats as their own shortest text.
TEST_F(DumpTest, EachComponentShowsItsFieldsCurrentValues) {
    writeScene("fields", R"([
        {"id": "label", "name": "Title", "components": [{"type": "Label", "fields": {"text": "Hello"}}]},
        {"name": "Speed", "transform": {"position": [0.1, 0, 0]}, "components": [
            {"type": "Slider", "fields": {"value": 0.3, "target": {"object": "label"}, "handler": "OnSpeed"}},
            {"type": "Camera", "fields": {"cullingMask": [8, 9]}}]},
        {"name": "Empty", "components": [{"type": "Slider"}]}])");
    start();
    ASSERT_TRUE(engine->scenes.load("fields"));
    frames(1);
    // Changed after the frame, so the dump must show these values and not "Hello" and 0.3 from the
    // scene file.
    engine->find("Title")->getComponent<Label>()->text = "안녕";
    engine->find("Speed")->getComponent<Slider>()->setValue(0.2f);

    const nlohmann::json dump = dumpScenes(*engine);
    ASSERT_EQ(dump.size(), 3u);
    EXPECT_EQ(dump[0]["fields"].dump(), R"([{"font":null,"text":"안녕","worldPixelSize":0.0}])");
    // Fields the scene left out appear with their defaults, and the target is written as "Title",
    // not as the id "label". The keys are in alphabetical order because nlohmann::json sorts them,
    // which makes comparing the text possible.
    EXPECT_EQ(dump[1]["fields"].dump(),
              R"([{"handler":"OnSpeed","size":[200.0,40.0],"target":{"object":"Title"},"thumb":null,"value":0.2},)"
              R"({"backgroundColor":[0.192,0.302,0.475,1.0],"clearFlags":"Skybox","cullingMask":[8,9],"depth":0.0,)"
              R"("farClipPlane":1000.0,"fieldOfView":60.0,"nearClipPlane":0.3,"orthographic":false,"rect":[0.0,0.0,1.0,1.0]}])");
    EXPECT_EQ(dump[1]["position"].dump(), "[0.1,0.0,0.0]");
    EXPECT_EQ(dump[2]["fields"].dump(), R"([{"handler":"","size":[200.0,40.0],"target":null,"thumb":null,"value":0.0}])");
}

// Widening 0.2f to double unchanged would print 0.20000000298023224; the dump must say 0.2. The
// cases include the largest float and the smallest positive one, for which the single digit of
// 1e-45 is enough to read back the same value.
TEST(DumpNumbers, AFloatIsTheShortestTextThatReadsBackToIt) {
    const std::pair<float, const char*> cases[] = {
        {0.2f, "0.2"}, {-0.11f, "-0.11"}, {27.0f, "27.0"}, {1e-7f, "1e-07"},
        {16777216.0f, "16777216.0"}, {3.4028235e38f, "3.4028235e+38"}, {1.4e-45f, "1e-45"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        nlohmann::json written;
        fields_detail::write(value, written);
        EXPECT_EQ(written.dump(), text);
        // Short text alone is not enough: parsed again and narrowed to float, it must give exactly
        // the value that was written.
        EXPECT_EQ(nlohmann::json::parse(written.dump()).get<float>(), value);
    }
}

}  // namespace
}  // namespace bookar::test_support
