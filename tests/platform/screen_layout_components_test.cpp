// Screen-space layout: a control against an edge at the screen's density,
// shrunk to fit a small screen, and the share picture fitted into its
// camera's view at the screen's proportions.

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/screen_anchor.h"
#include "platform/ui/view_fit.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

class ScreenLayoutComponentsTest : public EngineTest {};

TEST_F(ScreenLayoutComponentsTest, AnAnchoredControlKeepsItsPlaceFromTheEdgeInPointsAndShrinksToFit) {
    writeScene("scene", R"([
        {"name": "Corner", "transform": {"scale": [2, 2, 1]}, "components": [{"type": "ScreenAnchor", "fields": {"anchor": "TopRight", "offset": [100, 40]}}]},
        {"name": "Bar", "components": [{"type": "ScreenAnchor", "fields": {"anchor": "Bottom", "offset": [10, 30], "size": [600, 50], "margin": 20}}]}])");
    start();
    ASSERT_TRUE(engine->scenes.load("scene"));
    // Positions are in pixels from the middle of the screen, with y up. In the first row the top
    // right corner is at (640, 360), and going in by the offset (100, 40) gives (540, 320).
    struct Case {
        Screen screen;
        Vec3 corner, cornerScale, bar;
        float barScale;
    };
    // Density is dpi / 160. In the last row Bar needs 600 points plus a margin of 20 on both
    // sides, 640 in all, so it shrinks to 480 / 640 = 0.75. Its offset shrinks along with it: 10
    // becomes 7.5 and -160 + 30 * 0.75 gives -137.5.
    const Case cases[] = {
        {{1280, 720, 160}, {540, 320, 0}, {2, 2, 1}, {10, -330, 0}, 1},
        {{1280, 720, 320}, {440, 280, 0}, {4, 4, 2}, {20, -300, 0}, 2},   // twice the density: twice the points
        {{480, 320, 160}, {140, 120, 0}, {2, 2, 1}, {7.5f, -137.5f, 0}, 0.75f},  // 640 points wide fit 480 pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height) + " @ " + std::to_string(c.screen.dpi));
        // The screen changes under a running scene. The scale must come from the authored one each
        // time and not build up: Corner goes from 2 to 4 and back to 2.
        engine->app.screen = c.screen;
        frames(1);
        const Transform& corner = engine->find("Corner")->transform;
        EXPECT_NEAR(glm::distance(corner.position(), c.corner), 0, 1e-3);
        EXPECT_NEAR(glm::distance(corner.localScale, c.cornerScale), 0, 1e-5) << "the authored scale times the density";
        const Transform& bar = engine->find("Bar")->transform;
        EXPECT_NEAR(glm::distance(bar.position(), c.bar), 0, 1e-3);
        EXPECT_NEAR(bar.localScale.x, c.barScale, 1e-5);
    }
}

TEST_F(ScreenLayoutComponentsTest, ThePictureFrameTakesTheScreensProportionsAndFitsTheView) {
    writeScene("scene", R"([
        {"id": "eye", "name": "Eye", "components": [{"type": "Camera", "fields": {"fieldOfView": 60}}]},
        {"name": "Frame", "parent": "eye", "transform": {"position": [0, 0, 2]}, "components": [{"type": "ViewFit", "fields": {
            "camera": {"object": "eye", "component": "Camera"}, "size": [1.6, 0.9], "fill": 0.5, "screenAspect": true}}]}])");
    start();
    ASSERT_TRUE(engine->scenes.load("scene"));
    // The frame is 2 units from the eye, so half the view's height there is 2 * tan(30°), and the
    // whole is about 2.31.
    const float viewHeight = 2 * 2 * std::tan(glm::radians(30.0f));
    for (const Screen screen : {Screen{1280, 720, 160}, Screen{720, 1280, 160}, Screen{480, 320, 160}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        engine->app.screen = screen;
        frames(1);
        const Vec3 scale = engine->find("Frame")->transform.localScale;
        // The size is what the picture measures at scale 1. At 720 by 1280 the scales differ,
        // about 0.41 across and 1.28 up, to turn a wide picture into a tall one.
        const float width = 1.6f * scale.x, height = 0.9f * scale.y;
        const float aspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
        EXPECT_NEAR(width / height, aspect, 1e-4) << "a picture of the screen, undistorted";
        EXPECT_LE(width, 0.5f * viewHeight * aspect + 1e-4);
        EXPECT_LE(height, 0.5f * viewHeight + 1e-4);
        // The larger share has to reach the fill value, so a picture that is merely small enough
        // does not pass.
        EXPECT_NEAR(std::max(width / (viewHeight * aspect), height / viewHeight), 0.5f, 1e-4) << "it fills half the view";
    }
}

}  // namespace
}  // namespace bookar::test_support
