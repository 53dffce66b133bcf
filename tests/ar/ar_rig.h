#pragma once
// Scenes for the AR components: the rig they expect (a session origin with
// the tracked-image manager, the main camera below it) and the device's
// reports of pages, stepped frame by frame.
#include <string>

#include "ar/ar_components.h"
#include "platform/ar/ar_source.h"
#include "platform/ar/tracked_image_manager.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {

// "page" and "PAGE" are pages of their own, so that a tracker is shown them.
constexpr const char* pageLibrary =
    R"({"images": [{"name": "Page"}, {"name": "page"}, {"name": "PAGE"}, {"name": "Other"}, {"name": "Lost"}]})";

inline std::string arRig(const std::string& cameraTransform = R"({"position": [0, 0, 0]})") {
    return R"({"id": "origin", "name": "Origin", "components": [{"type": "ARSessionOrigin"},
                {"type": "ARTrackedImageManager", "fields": {"referenceLibrary": "AR/pages"}}]},
              {"id": "camera", "name": "Camera", "parent": "origin", "tag": "MainCamera", "transform": )" +
           cameraTransform + R"(, "components": [{"type": "Camera"}]})";
}

class ARSceneTest : public EngineTestWith<registerArComponents> {
protected:
    void SetUp() override { content.write("resources/AR/pages.json", pageLibrary); }
    // Starts an engine on a scene of that name holding the rig and `objects`.
    Engine& load(const std::string& scene, const std::string& objects, bool editor = false,
                 const std::string& cameraTransform = R"({"position": [0, 0, 0]})") {
        writeScene(scene, "[" + arRig(cameraTransform) + (objects.empty() ? "" : ", ") + objects + "]");
        start();
        engine->app.editor = editor;
        EXPECT_TRUE(engine->scenes.load(scene));
        return *engine;
    }
    void report(const std::string& name, TrackingState state, Vec3 position = {0, 0, 0},
                Quat rotation = identityRotation()) {
        engine->system<ARSource>().report({name, state, position, rotation});
    }
    Transform& at(std::string_view name) {
        GameObject* object = engine->find(name);
        if (!object) throw std::runtime_error("no active object " + std::string(name));
        return object->transform;
    }
    ARTrackedImageManager& manager() { return *engine->find("Origin")->getComponent<ARTrackedImageManager>(); }
};

inline void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, tolerance)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") against (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

// The same rotation, either sign of the quaternion.
inline void expectSameTurn(Quat actual, Quat expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, tolerance);
}

}  // namespace bookar::test_support
