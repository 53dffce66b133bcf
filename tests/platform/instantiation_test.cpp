// Copies of objects made at run time: the tree, the fields, where the copy's
// references point, the lifecycle calls it gets, templates and timed ends.
#include "platform/base/rotation.h"
#include "platform/core/destroy_after.h"
#include "platform/core/world.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

// Holds references and values the way app components do, and notes its calls.
class Linked : public Component {
public:
    // These four fields are what a scene can store and what a copy receives. A member left out,
    // such as privateState, starts from its initializer in each copy.
    static void describe(TypeBuilder<Linked>& type) {
        type.name("Linked")
            .field("label", &Linked::label)
            .field("target", &Linked::target)
            .field("peer", &Linked::peer)
            .field("list", &Linked::list);
    }
    std::string label;
    Ref<GameObject> target;
    Ref<Linked> peer;
    std::vector<Ref<GameObject>> list;
    int privateState = 0;  // not an author-set field: a copy starts without it

    // The label is read when the event happens, so "root:create" in the journal also proves that a
    // copy's fields are filled in before onCreate runs.
    void note(const char* event) { journal().push_back(label + ":" + event); }
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onFrame() override { note("frame"); }
    void onDestroy() override { note("destroy"); }
};

class InstantiationTest : public EngineTest {
protected:
    void SetUp() override {
        // A template whose child points at its root, at the root's component
        // and at an object of the scene outside it; the spawner names it.
        writeScene("scene", R"([
            {"id": "spawner", "name": "Spawner",
             "components": [{"type": "Linked", "fields": {"label": "spawner", "target": {"object": "puff"}}}]},
            {"id": "puff", "name": "Puff", "template": true, "transform": {"position": [1, 2, 3]},
             "components": [{"type": "Linked", "fields": {"label": "root", "target": {"object": "puff"}}}]},
            {"id": "spark", "name": "Spark", "parent": "puff", "tag": "Hot", "layer": 7,
             "transform": {"position": [0, 1, 0]},
             "components": [{"type": "Linked", "enabled": false,
                             "fields": {"label": "child", "target": {"object": "spawner"},
                                        "peer": {"object": "puff"},
                                        "list": [{"object": "spark"}, {"object": "spawner"}, null]}}]}])");
        writeScene("timed", R"([
            {"id": "spawner", "name": "Spawner",
             "components": [{"type": "Linked", "fields": {"target": {"object": "smoke"}}}]},
            {"id": "smoke", "name": "Smoke", "template": true,
             "components": [{"type": "DestroyAfter", "fields": {"seconds": 0.1}}]}])");
        writeScene("next", R"([{"name": "Next"}])");
        // T is marked as a template but has a parent, which the loader must refuse.
        writeScene("bad", R"([{"id": "a", "name": "A"},
                              {"name": "T", "parent": "a", "template": true}])");
        start();
        // The type must be registered before a scene that names it is loaded.
        engine->registry.add<Linked>();
        engine->scenes.load("scene");
        frames(1);
        spawner = engine->find("Spawner");
        // A lookup by name does not find templates, so this one is reached through the spawner's
        // reference.
        puff = spawner->getComponent<Linked>()->target.get();
        // Removes the calls made by loading and by the first frame, leaving only what a test
        // causes.
        journal().clear();
    }
    GameObject* spawner = nullptr;
    GameObject* puff = nullptr;
    using Lines = std::vector<std::string>;
};

TEST_F(InstantiationTest, ATemplateNeverRunsAndIsNotPartOfTheScene) {
    ASSERT_NE(puff, nullptr);
    EXPECT_EQ(engine->find("Puff"), nullptr);
    EXPECT_EQ(engine->find("Spark"), nullptr);
    // Only the spawner counts as a root, although the template has no parent either.
    EXPECT_EQ(engine->world.roots().size(), 1u);
    frames(2);
    EXPECT_EQ(journal(), (Lines{"spawner:frame", "spawner:frame"}));
}

TEST_F(InstantiationTest, TheCopyHasTheTreeFieldsAndReferencesIntoItself) {
    // The given position replaces the template's own (1, 2, 3). The child keeps its local offset
    // of (0, 1, 0) and so ends up at (5, 1, 0).
    GameObject& copy = engine->instantiate(*puff, Vec3(5, 0, 0), identityRotation());
    EXPECT_EQ(copy.name, "Puff");
    EXPECT_EQ(copy.transform.position(), Vec3(5, 0, 0));
    ASSERT_EQ(copy.transform.childCount(), 1u);
    GameObject& spark = copy.transform.child(0).gameObject();
    EXPECT_EQ(spark.tag, "Hot");
    EXPECT_EQ(spark.layer, 7);
    EXPECT_EQ(spark.transform.position(), Vec3(5, 1, 0));

    auto* root = copy.getComponent<Linked>();
    auto* child = spark.getComponent<Linked>();
    EXPECT_EQ(root->target.get(), &copy);  // its own template became itself
    EXPECT_EQ(child->target.get(), spawner);  // outside the tree: unchanged
    EXPECT_EQ(child->peer.get(), root);
    // A null entry stays in the list as an empty reference, so the other entries keep their index.
    ASSERT_EQ(child->list.size(), 3u);
    EXPECT_EQ(child->list[0].get(), &spark);
    EXPECT_EQ(child->list[1].get(), spawner);
    EXPECT_EQ(child->list[2].get(), nullptr);
    EXPECT_FALSE(child->enabled());
    // The template itself is untouched.
    EXPECT_EQ(puff->getComponent<Linked>()->target.get(), puff);
}

TEST_F(InstantiationTest, ACopyIsCreatedAtOnceAndStartsBeforeItsFirstFrame) {
    engine->instantiate(*puff, Vec3(0), identityRotation());
    // The disabled child is created but not enabled.
    EXPECT_EQ(journal(), (Lines{"root:create", "root:enable", "child:create"}));
    journal().clear();
    frames(1);
    // The new root is started before any frame call, then frames run in order of creation. The
    // child is missing because a disabled component gets neither call.
    EXPECT_EQ(journal(), (Lines{"root:start", "spawner:frame", "root:frame"}));
}

TEST_F(InstantiationTest, CopiesOfASceneObjectTakeItsFieldsNotItsState) {
    spawner->getComponent<Linked>()->privateState = 9;
    // Changed on the live component and not in the scene file, so the copy must take the current
    // value.
    spawner->getComponent<Linked>()->label = "changed";
    GameObject& copy = engine->instantiate(*spawner, Vec3(0), identityRotation());
    EXPECT_EQ(copy.getComponent<Linked>()->label, "changed");
    EXPECT_EQ(copy.getComponent<Linked>()->privateState, 0);
    // The template lies outside the copied tree, so the reference still points at the same object.
    EXPECT_EQ(copy.getComponent<Linked>()->target.get(), puff);
    EXPECT_EQ(engine->world.roots().size(), 2u);
}

TEST_F(InstantiationTest, TimedDestructionEndsTheCopyAtTheFrameItIsDue) {
    GameObject& copy = engine->instantiate(*puff, Vec3(0), identityRotation());
    copy.addComponent<DestroyAfter>().seconds = 0;  // added after creation: the field is too late
    engine->destroy(copy, 0.05f);  // frames last 0.02 s
    Ref<GameObject> held(&copy);
    // Two frames reach 0.04 s, short of the 0.05 s asked for; the third reaches 0.06 s and ends
    // the copy.
    frames(2);
    EXPECT_TRUE(held);
    frames(1);
    EXPECT_FALSE(held);
    // The copy carries a lifetime component as well as the timed call, yet its end must be
    // reported once.
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "root:destroy"), 1);
}

TEST_F(InstantiationTest, ATemplatesLifetimeComponentEndsEveryCopy) {
    engine->scenes.load("timed");
    frames(1);
    GameObject& smoke = *engine->find("Spawner")->getComponent<Linked>()->target;
    Ref<GameObject> first(&engine->instantiate(smoke, Vec3(0), identityRotation()));
    // A lifetime of 0.1 s is five frames of 0.02 s. The second copy is made two frames after the
    // first, so three more frames end only the first, and two further ones end the second.
    frames(2);
    Ref<GameObject> second(&engine->instantiate(smoke, Vec3(0), identityRotation()));
    frames(3);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    frames(2);
    EXPECT_FALSE(second);
}

TEST_F(InstantiationTest, TemplatesGoWithTheirSceneAndMustBeRoots) {
    // A reference turns false once its object is gone, so it can be tested after the scene change,
    // when the plain pointer may no longer be used.
    Ref<GameObject> held(puff);
    engine->scenes.load("next");
    frames(1);
    EXPECT_FALSE(held);

    EXPECT_FALSE(engine->scenes.load("bad"));
    EXPECT_NE(engine->log.lines.back().text.find("a template must be a root object"), std::string::npos);
}

}  // namespace
}  // namespace bookar::test_support
