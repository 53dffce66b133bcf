#pragma once
// Scenes of bodies and colliders, stepped one physics step per frame (the
// exact clock's 0.02 s frame is the fixed step).
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {

class PhysicsTest : public EngineTest {
protected:
    // Loads a scene of these objects and runs its first frame (one step).
    void load(const std::string& objectsJson) {
        writeScene("physics", objectsJson);
        if (!engine) start();
        ASSERT_TRUE(engine->scenes.load("physics"));
        frames(1);
    }
    Physics& physics() { return engine->system<Physics>(); }
    GameObject& object(const std::string& name) {
        GameObject* found = engine->find(name);
        if (!found) throw std::runtime_error("no object " + name);
        return *found;
    }
    Rigidbody& body(const std::string& name) { return *object(name).getComponent<Rigidbody>(); }
    // The name of the collider's object the ray hits first, or "" for none.
    std::string firstHit(Vec3 origin, Vec3 direction, float maxDistance = 1000,
                         LayerMask layers = defaultRaycastLayers) {
        auto hit = physics().raycast({origin, direction}, maxDistance, layers);
        return hit ? hit->collider->gameObject().name : "";
    }
};

}  // namespace bookar::test_support
