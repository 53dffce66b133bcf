#include "host/dump.h"

#include "platform/core/engine.h"

namespace bookar {

nlohmann::json dumpScenes(const Engine& engine) {
    nlohmann::json objects = nlohmann::json::array();
    engine.world.forEachObject([&](GameObject& object) {
        Vec3 p = object.transform.position();
        Quat r = object.transform.rotation();
        Vec3 s = object.transform.localScale;
        nlohmann::json components = nlohmann::json::array();
        for (const auto& component : object.components()) components.push_back(component->type().name);
        objects.push_back({
            {"scene", object.survivesLoads() ? std::string("survivors") : engine.scenes.activeName()},
            {"path", object.path()},
            {"active", object.activeSelf()},
            {"activeInHierarchy", object.activeInHierarchy()},
            {"tag", object.tag},
            {"layer", object.layer},
            {"position", {p.x, p.y, p.z}},
            {"rotation", {r.x, r.y, r.z, r.w}},
            {"scale", {s.x, s.y, s.z}},
            {"components", components},
        });
    });
    return objects;
}

}  // namespace bookar
