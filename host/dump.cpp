#include "host/dump.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/particles/particle_system.h"

namespace bookar {

namespace {

// What an object's children take from it: walking down the tree once keeps
// the dump linear however deep the parent chains are.
struct Above {
    const GameObject* object;
    std::string path;
    Mat4 localToWorld;
    Quat rotation;
    bool survivor;
};

// Each number as the shortest text that reads back to the same float.
nlohmann::json numbers(std::initializer_list<float> values) {
    nlohmann::json out;
    fields_detail::writeNumbers(values.begin(), values.size(), out);
    return out;
}

nlohmann::json entry(const GameObject& object, const Above& self, const std::string& activeScene) {
    const Vec3 p(self.localToWorld[3]);
    const Quat& r = self.rotation;
    const Vec3 s = object.transform.localScale;
    nlohmann::json components = nlohmann::json::array();
    // The author-set fields' current values, written by the field
    // descriptions the scene reader reads them by.
    nlohmann::json fields = nlohmann::json::array();
    for (const auto& component : object.components()) {
        const ComponentType& type = component->type();
        components.push_back(type.name);
        nlohmann::json& values = fields.emplace_back(nlohmann::json::object());
        for (const FieldOf<Component>& field : type.fields) field.write(*component, values[field.name]);
        // Besides its settings, a particle system shows how many particles live now.
        if (const auto* particles = dynamic_cast<const ParticleSystem*>(component.get()))
            values["liveParticles"] = particles->particleCount();
    }
    return {
        {"scene", self.survivor ? std::string("survivors") : activeScene},
        {"path", self.path},
        {"active", object.activeSelf()},
        {"activeInHierarchy", object.activeInHierarchy()},
        {"tag", object.tag},
        {"layer", object.layer},
        {"position", numbers({p.x, p.y, p.z})},
        {"rotation", numbers({r.x, r.y, r.z, r.w})},
        {"scale", numbers({s.x, s.y, s.z})},
        {"components", components},
        {"fields", fields},
    };
}

Mat4 localMatrix(const Transform& t) {
    return glm::translate(Mat4(1), t.localPosition) * glm::mat4_cast(t.localRotation) *
           glm::scale(Mat4(1), t.localScale);
}

}  // namespace

nlohmann::json dumpScenes(const Engine& engine) {
    const std::string activeScene = engine.scenes.activeName();
    nlohmann::json objects = nlohmann::json::array();
    // Depth first in child order, roots in order, without recursion; the
    // stack holds the objects still to visit with what they take from above.
    std::vector<Above> pending;
    const std::vector<GameObject*>& roots = engine.world.roots();
    for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
        const Transform& t = (*root)->transform;
        pending.push_back({*root, (*root)->name, localMatrix(t), t.localRotation, (*root)->survivesLoads()});
    }
    while (!pending.empty()) {
        Above self = std::move(pending.back());
        pending.pop_back();
        objects.push_back(entry(*self.object, self, activeScene));
        const std::vector<Transform*>& children = self.object->transform.children();
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            const Transform& t = **child;
            pending.push_back({&t.gameObject(), self.path + "/" + t.gameObject().name,
                               self.localToWorld * localMatrix(t), self.rotation * t.localRotation, self.survivor});
        }
    }
    return objects;
}

}  // namespace bookar
