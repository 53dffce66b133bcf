// Camera rays and points between the screen, the viewport and the world.
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

// The tolerance holds for each axis by itself, not for the distance between the points.
void expectNear(Vec3 actual, Vec3 expected) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4) << "axis " << i;
}

// A 90-degree camera on a 200 x 100 screen: at one unit ahead the view is
// 4 units across and 2 high.
class CameraRaysTest : public EngineTest {
protected:
    // The screen size is set before the first frame and the camera fetched after it. A failed
    // ASSERT in here keeps the test body from running.
    void SetUp() override {
        writeScene("view", R"([{"name": "Eye", "tag": "MainCamera",
            "components": [{"type": "Camera", "fields": {"fieldOfView": 90, "nearClipPlane": 0.5}}]}])");
        start();
        engine->app.screen = {200, 100, 160};
        ASSERT_TRUE(engine->scenes.load("view"));
        frames(1);
        camera = mainCamera(engine->world);
        ASSERT_NE(camera, nullptr);
    }
    Camera* camera = nullptr;
};

// Half of 90 degrees has a tangent of 1, so one unit ahead the top right corner is at (2, 1, 1).
// On the near plane, at 0.5, that is (1, 0.5, 0.5). In a screen point z is the distance ahead: at
// 3 the bottom left is (-6, -3, 3).
TEST_F(CameraRaysTest, ARayStartsOnTheNearPlaneAndGoesThroughThePoint) {
    const Ray centre = camera->screenPointToRay({100, 50});
    expectNear(centre.origin, {0, 0, 0.5f});
    expectNear(centre.direction, {0, 0, 1});
    const Ray corner = camera->screenPointToRay({200, 100});  // top right
    expectNear(corner.direction, glm::normalize(Vec3(2, 1, 1)));
    expectNear(corner.origin, {1, 0.5f, 0.5f});
    expectNear(camera->screenToWorldPoint({0, 0, 3}), {-6, -3, 3});
}

TEST_F(CameraRaysTest, WorldPointsComeBackToTheScreenPointsTheyCameFrom) {
    struct Case {
        Vec3 position, euler;
        Rect rect;
        Vec3 screenPoint;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}, {30, 80, 4}},
        {{5, -2, 1}, {10, 45, 0}, {0, 0, 1, 1}, {150, 20, 12}},
        {{0, 0, 0}, {0, 0, 0}, {0.5f, 0, 0.5f, 1}, {150, 50, 2}},  // the centre of the right half
    };
    // The camera is shared by the cases, so each one sets position, angles and rect.
    for (const Case& c : cases) {
        camera->transform().localPosition = c.position;
        camera->transform().setLocalEulerAngles(c.euler);
        camera->rect = c.rect;
        const Vec3 world = camera->screenToWorldPoint(c.screenPoint);
        expectNear(camera->worldToScreenPoint(world), c.screenPoint);
        const Ray ray = camera->screenPointToRay(Vec2(c.screenPoint));
        // The direction has length 1, so the dot product is the distance along the ray. Only a
        // point on the ray is given back by ray.point().
        const float along = glm::dot(world - ray.origin, ray.direction);
        expectNear(ray.point(along), world);
    }
    // With this rect the view fills x from 100 to 200, so its middle is pixel 150, while viewport
    // coordinates still run from 0 to 1 inside it.
    camera->rect = {0.5f, 0, 0.5f, 1};
    camera->transform().localPosition = Vec3(0);
    camera->transform().localRotation = identityRotation();
    expectNear(camera->worldToViewportPoint({0, 0, 7}), {0.5f, 0.5f, 7});
    expectNear(camera->screenToWorldPoint({150, 50, 2}), {0, 0, 2});
}

}  // namespace
}  // namespace bookar::test_support
