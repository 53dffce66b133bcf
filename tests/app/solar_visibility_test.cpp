// What the scene's camera draws in each view, as the visibility operations
// move the bodies between their layers and the hidden layer.
#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "solar_fixture.h"

namespace bookar::test_support {
namespace {

class VisibilityTest : public SolarTest {
protected:
    std::vector<std::string> drawnModel() {
        const Camera* camera = engine->find("AR Camera")->getComponent<Camera>();
        std::vector<std::string> names;
        for (Renderer* renderer : controller->mainGroup->getComponentsInChildren<Renderer>(true)) {
            GameObject& object = renderer->gameObject();
            if (camera->draws(*renderer))
                names.push_back(object.name);
            else
                EXPECT_EQ(object.layer, 20) << object.path() << " is neither drawn nor hidden";
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(VisibilityTest, TheCameraDrawsTheModelLayersAndNotTheHiddenOne) {
    startScene();
    const LayerMask& mask = engine->find("AR Camera")->getComponent<Camera>()->cullingMask;
    for (int layer = 0; layer < 32; ++layer) {
        const bool modelLayer = (layer >= 8 && layer <= 10) || (layer >= 12 && layer <= 17);
        EXPECT_EQ(mask.contains(layer), modelLayer) << layer;
    }
}

TEST_F(VisibilityTest, EachViewShowsOnlyItsBodiesWithTheirMoonsAndRings) {
    struct Case {
        const char* view;
        std::vector<std::string> drawn;
    };
    // The Sun view hides every moon, even those inside a shown ring
    // transform, and shows the orbit rings; the clouds follow the Earth; the
    // hidden Saturn rings are never drawn. Earth then Sun hides the Moon again.
    const Case cases[] = {
        {"earth", {"Earth", "EarthClouds", "Moon"}},
        {"sun",
         {"Earth", "EarthClouds", "Jupiter", "JupiterRings", "Mars", "Mercury", "Neptune", "OrbitRings", "Saturn",
          "SaturnRings", "SunSphere", "Uranus", "UranusRingsMiranda", "Venus"}},
        {"mercury", {"Mercury"}},
        {"venus", {"Venus"}},
        {"mars", {"Deimos", "Mars", "Phobos"}},
        {"jupiter", {"Callisto", "Europa", "Ganymede", "Io", "Jupiter", "JupiterRings"}},
        {"saturn", {"Enceladus", "Saturn", "SaturnRings", "Titan"}},
        {"uranus", {"Ariel", "Miranda", "Oberon", "Titania", "Umbriel", "Uranus", "UranusRingsMiranda"}},
        {"neptune", {"Neptune", "Triton"}},
    };
    startScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        press(c.view);
        EXPECT_EQ(drawnModel(), c.drawn);
        frames(1);
    }
}

TEST_F(VisibilityTest, RowsAppliedLaterOverrideEarlierOnesInsideTheirObjects) {
    startScene();
    press("sun");
    // Uranus' ring transforms are shown, the moons inside them hidden; the
    // rings object is on the Neptune layer.
    EXPECT_EQ(controller->uranusRingsAriel->layer, 16);
    EXPECT_EQ(controller->uranusAriel->layer, 20);
    EXPECT_EQ(controller->rings->layer, 14);
    press("uranus");
    EXPECT_EQ(controller->uranusAriel->layer, 16);
    EXPECT_EQ(controller->rings->layer, 20);
    EXPECT_EQ(engine->find("SunSphere")->layer, 20);
}

TEST_F(VisibilityTest, SetLayerRecursivelyReachesEveryDescendantAndSkipsAMissingObject) {
    startScene();
    GameObject& root = engine->createObject("root");
    GameObject& child = engine->createObject("child", &root.transform);
    GameObject& grandchild = engine->createObject("grandchild", &child.transform);
    grandchild.setActive(false);
    solarSystemController::SetLayerRecursively(&root, 7);
    for (GameObject* object : {&root, &child, &grandchild}) EXPECT_EQ(object->layer, 7) << object->name;
    solarSystemController::SetLayerRecursively(nullptr, 7);
    EXPECT_TRUE(engine->log.errors().empty());
}

}  // namespace
}  // namespace bookar::test_support
