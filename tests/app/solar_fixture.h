#pragma once
// The app's own SolarSystem scene, started and stepped with the exact clock:
// one physics step of 0.02 s per frame.
#include <cmath>
#include <string>

#include <glm/gtx/norm.hpp>
#include <nlohmann/json.hpp>

#include "host/app_components.h"
#include "host/run_command.h"
#include "platform/ar/ar_source.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "solar/solarSystemController.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {

// Heading of a direction in the horizontal plane, in degrees; it grows as the
// direction turns counter-clockwise seen from above.
inline float heading(Vec3 direction) { return glm::degrees(std::atan2(direction.z, direction.x)); }

// The turn from one heading to the next, in (-180, 180].
inline float turnBetween(float from, float to) {
    float turn = std::fmod(to - from, 360.0f);
    if (turn > 180) turn -= 360;
    if (turn <= -180) turn += 360;
    return turn;
}

inline bool sameRotation(Quat a, Quat b, float tolerance = 1e-5f) {
    return std::abs(glm::dot(a, b)) > 1 - tolerance;
}

class SolarTest : public EngineTestWith<registerAppComponents> {
protected:
    // Starts the scene: its start-up and the first physics step run.
    void startScene() {
        start({.contentFolders = {builtInContent(), content.path}});
        ASSERT_TRUE(engine->scenes.load("SolarSystem"));
        // The page is in view, so the tracker shows the model.
        engine->system<ARSource>().report({.name = "SolarSystem", .position = {0, 0, 0.4f}});
        frames(1);
        controller = engine->find("SolarSystem")->getComponent<solarSystemController>();
        ASSERT_NE(controller, nullptr);
    }
    // The scene with some of the controller's fields changed (null removes one).
    void startSceneWith(const Json& fieldChanges) {
        std::ifstream in(builtInContent() / "scenes/SolarSystem.json");
        Json scene = Json::parse(in);
        Json& fields = scene["objects"][0]["components"][0]["fields"];
        for (const auto& [name, value] : fieldChanges.items()) {
            if (value.is_null())
                fields.erase(name);
            else
                fields[name] = value;
        }
        content.write("scenes/SolarSystem.json", scene.dump());
        startScene();
    }
    void press(const std::string& buttonName) {
        GameObject* button = engine->find(buttonName);
        ASSERT_NE(button, nullptr) << buttonName;
        button->getComponent<Button>()->press();
    }
    void setSlider(float value) { controller->slider->setValue(value); }
    Transform& of(const Ref<GameObject>& object) { return object->transform; }
    Vec3 centre() { return of(controller->centerOfTheSystem).position(); }

    solarSystemController* controller = nullptr;
};

}  // namespace bookar::test_support
