#pragma once
// Scenes with the touch controls, driven by touches fed frame by frame.
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/services/input.h"
#include "support/engine_fixture.h"
#include "touch/touch_components.h"

namespace bookar::test_support {

inline Touch finger(int id, TouchPhase phase, Vec2 position, Vec2 delta = {0, 0}) {
    return {id, phase, position, delta};
}
inline Touch finger(TouchPhase phase, Vec2 position, Vec2 delta = {0, 0}) { return {0, phase, position, delta}; }

// One frame's touches per entry.
using TouchScript = std::vector<std::vector<Touch>>;

class TouchTest : public EngineTestWith<registerTouchComponents> {
protected:
    void load(const std::string& objectsJson) {
        writeScene("touch", objectsJson);
        start();
        ASSERT_TRUE(engine->scenes.load("touch"));
        frames(1);
    }
    GameObject& object(const std::string& name) {
        GameObject* found = engine->find(name);
        if (!found) throw std::runtime_error("no object " + name);
        return *found;
    }
    // Runs one frame per entry of the script.
    void play(const TouchScript& script) {
        for (const auto& touches : script) {
            engine->input.setTouches(touches);
            frames(1);
        }
    }
};

// The signed angle in degrees of a rotation about one world axis.
inline float turnAbout(const Quat& q, Vec3 axis) {
    return glm::degrees(2 * std::atan2(glm::dot(Vec3(q.x, q.y, q.z), axis), q.w));
}

}  // namespace bookar::test_support
