/*
 * Builds scenes from pieces of JSON text, loads them into an engine and gives tests direct
 * references to what is in them. A test joins its own objects with wheelObject and groundObject,
 * closes the array and passes the text to load; the lookups by name work only after that.
 * References belong to the loaded scene, so they must be fetched again after an engine reset.
 */
#pragma once
// Scenes of the car demo's parts, stepped one physics step per frame (the
// exact clock's 0.02 s frame is the fixed step).
#include <string>

#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "support/engine_fixture.h"
#include "touch/touch_components.h"
#include "vehicle/vehicle_components.h"

namespace bookar::test_support {

class VehicleTest : public EngineTestWith<registerVehicleComponents, registerTouchComponents> {
protected:
    // Loads a scene of these objects; `firstFrame` runs its first frame.
    void load(const std::string& objectsJson, bool firstFrame = true) {
        writeScene("car", objectsJson);
        if (!engine) start();
        // A failed assertion leaves only this function, and the calling test goes on.
        ASSERT_TRUE(engine->scenes.load("car"));
        if (firstFrame) frames(1);
    }
    // Throws instead of asserting, because a fatal assertion needs a function that returns void;
    // the test framework reports the exception as a failure.
    GameObject& object(const std::string& name) {
        GameObject* found = engine->find(name);
        if (!found) throw std::runtime_error("no object " + name);
        return *found;
    }
    template <class T>
    T& component(const std::string& objectName) {
        T* found = object(objectName).getComponent<T>();
        if (!found) throw std::runtime_error("no such component on " + objectName);
        return *found;
    }
    WheelCollider& wheel(const std::string& name) { return component<WheelCollider>(name); }
    int infoLines(const std::string& text) const {
        int count = 0;
        // The whole text must match, not a part of it; each match adds 1.
        for (const LogLine& line : engine->log.lines) count += line.level == LogLevel::Info && line.text == text;
        return count;
    }
};

// A wheel collider object, with more components after it.
inline std::string wheelObject(const std::string& name, const std::string& parent, Vec3 at,
                               const std::string& wheelFields = R"({"radius": 0.5, "suspensionDistance": 0.3})",
                               const std::string& more = "") {
    // An empty parent leaves the key out. Names go in unescaped, and `more` must begin with its
    // own comma.
    return R"({"id": ")" + name + R"(", "name": ")" + name + R"(")" + (parent.empty() ? "" : R"(, "parent": ")" + parent + "\"") +
           R"(, "transform": {"position": [)" + std::to_string(at.x) + "," + std::to_string(at.y) + "," +
           std::to_string(at.z) + R"(]}, "components": [{"type": "WheelCollider", "fields": )" + wheelFields + "}" + more + "]}";
}

// The box is 1 thick and centred at -0.5, so its top is at y = 0 and an object's y is its height
// above ground.
inline const char* groundObject =
    R"({"name": "Ground", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "fields": {"size": [400, 1, 400]}}]})";

}  // namespace bookar::test_support
