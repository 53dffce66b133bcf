// A camera drawing into a render texture of the screen's size, shown in a
// UI texture widget.
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/texture_widget.h"
#include "share/CreateRenderTexture.h"
#include "share/share_components.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

using RenderTextureTest = EngineTestWith<registerShareComponents>;

// Insect's camera has a CreateRenderTexture beside it and View takes its target from that camera.
// Blank refers to a camera without one, so its widget has to stay without a texture.
TEST_F(RenderTextureTest, TheCameraGetsAScreenSizedTargetThatTheWidgetShowsAndKeepsItsSize) {
    writeScene("scene", R"([
        {"id": "insect", "name": "Insect", "components": [{"type": "Camera"}, {"type": "CreateRenderTexture"}]},
        {"name": "View", "layer": 5, "components": [{"type": "TextureWidget"}, {"type": "GrabRenderTexture",
            "fields": {"InsectCamera": {"object": "insect", "component": "Camera"}}}]},
        {"name": "Blank", "layer": 5, "components": [{"type": "TextureWidget"}, {"type": "GrabRenderTexture",
            "fields": {"InsectCamera": {"object": "plain", "component": "Camera"}}}]},
        {"id": "plain", "name": "Plain", "components": [{"type": "Camera"}]}])");
    start();
    // Set before the scene loads, because the target takes its width and height from the screen
    // when it is made.
    engine->app.screen = {320, 200, 160};
    ASSERT_TRUE(engine->scenes.load("scene"));
    engine->frame();
    // A reference to the camera's own pointer, not a copy: if a later frame replaced the target,
    // the last check would read the new one.
    const RenderTexturePtr& target = engine->find("Insect")->getComponent<Camera>()->targetTexture;
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->width, 320);
    EXPECT_EQ(target->height, 200);
    EXPECT_EQ(target->depthBits, 16);
    EXPECT_EQ(target->format, RenderTextureFormat::ARGB32);
    EXPECT_EQ(engine->find("View")->getComponent<TextureWidget>()->mainTexture, target);
    EXPECT_EQ(engine->find("Blank")->getComponent<TextureWidget>()->mainTexture, nullptr);

    // Twice the size, so a target made again for the new screen would be 640 wide and fail the
    // check.
    engine->app.screen = {640, 400, 160};
    engine->frame();
    EXPECT_EQ(target->width, 320);
}

// Insect starts inactive, so the first frame passes without its target being made and the test can
// give the camera one of its own. No frame runs after setActive, so the exchange has to happen
// within that call.
TEST_F(RenderTextureTest, ATargetTheCameraHadBeforeIsReleasedAndReplaced) {
    writeScene("scene", R"([{"id": "holder", "name": "Holder"},
        {"name": "Insect", "parent": "holder", "active": false, "components": [{"type": "Camera"}, {"type": "CreateRenderTexture"}]}])");
    start();
    ASSERT_TRUE(engine->scenes.load("scene"));
    engine->frame();
    GameObject& insect = engine->find("Holder")->transform.child(0).gameObject();
    // The test's own shared pointer keeps the old texture alive after the camera lets go of it, so
    // its release count can still be read.
    auto before = std::make_shared<RenderTexture>(8, 8, 0);
    insect.getComponent<Camera>()->targetTexture = before;
    insect.setActive(true);
    EXPECT_EQ(before->releases, 1u);
    EXPECT_NE(insect.getComponent<Camera>()->targetTexture, before);
}

}  // namespace
}  // namespace bookar::test_support
