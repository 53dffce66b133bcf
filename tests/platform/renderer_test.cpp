/*
 * Checks that one call switches the renderers of a whole subtree, through an inactive child to an
 * object below it, and leaves an object beside the subtree alone. The scene is loaded from JSON
 * and stepped one frame, and the flags are read back from the same list after each switch.
 */
#include "platform/core/game_object.h"
#include "platform/render/renderer.h"

#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

class RendererTest : public EngineTest {};

TEST_F(RendererTest, SwitchingReachesEveryDescendantInactiveOnesIncluded) {
    writeScene("content", R"([
        {"id": "root", "name": "Content", "components": [{"type": "Renderer"}]},
        {"id": "off", "name": "Hidden", "parent": "root", "active": false, "components": [{"type": "Renderer"}]},
        {"name": "Deep", "parent": "off", "components": [{"type": "Renderer"}, {"type": "Renderer"}]},
        {"name": "Beside", "components": [{"type": "Renderer"}]}])");
    start();
    ASSERT_TRUE(engine->scenes.load("content"));
    engine->frame();
    GameObject& root = *engine->find("Content");

    setRenderersEnabled(root, false);
    // True takes in inactive objects: Content, Hidden and two on Deep make 4.
    std::vector<Renderer*> below = root.getComponentsInChildren<Renderer>(true);
    ASSERT_EQ(below.size(), 4u);
    for (Renderer* renderer : below) EXPECT_FALSE(renderer->enabled()) << renderer->gameObject().path();
    EXPECT_TRUE(engine->find("Beside")->getComponent<Renderer>()->enabled());

    setRenderersEnabled(root, true);
    for (Renderer* renderer : below) EXPECT_TRUE(renderer->enabled());
}

}  // namespace
}  // namespace bookar::test_support
