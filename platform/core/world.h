#pragma once
// The objects of the open scenes and the lifecycle of their components.
// Lists are never changed while they are walked: additions go to the end and
// are not reached by the walk in progress; destruction is deferred to the end
// of the frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace bookar {

class Engine;
class Log;
class Routines;

class World {
public:
    World(Engine& engine, Registry& registry, Log& log, Routines& routines);
    ~World();

    Engine& engine() const { return engine_; }

    // Objects made at run time join the active scene at once.
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    template <class T>
    T& addComponent(GameObject& object) {
        return static_cast<T&>(addComponent(object, registry_.add<T>()));
    }
    Component& addComponent(GameObject& object, const ComponentType& type);
    // A copy of `original` with its children and their components: names,
    // tags, layers, active flags, local poses, enabled flags and author-set
    // fields, references to anything inside the original's tree re-aimed at
    // its copy. It joins the active scene at once, under `parent` or as a
    // root: its components are created and enabled now, in the order a scene
    // load has, and start before their first frame. `original` may be a
    // template (held by a scene, never run) or an object of a scene.
    GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
    // The same, its root placed at this world position and rotation.
    GameObject& instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
    // Deferred to the end of the frame (with the object's descendants).
    void destroy(GameObject& object);
    void destroy(Component& component);
    // At the end of the first frame at least `seconds` from now; at once (at
    // this frame's end) for zero or less.
    void destroy(GameObject& object, float seconds);
    // Marks the object's root to survive scene loads.
    void keepAcrossLoads(GameObject& object);

    const std::vector<GameObject*>& roots() const { return roots_; }
    // Depth first in child order, roots in order; inactive objects included.
    template <class Visit>
    void forEachObject(Visit&& visit) const {
        for (GameObject* root : roots_) visitTree(*root, visit);
    }
    // First active object with that name.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType() const;

    // Calls `call` for a component; an error thrown out of it is logged and
    // ends only this call.
    template <class F>
    void guarded(Component& component, F&& call) {
        try {
            call();
        } catch (...) {
            reportError(component, std::current_exception());
        }
    }
    void reportError(Component& component, std::exception_ptr error);

private:
    // The engine core drives the world; nothing else stages, notifies or runs it.
    friend class Component;
    friend class Engine;
    friend class GameObject;
    friend class SceneStaging;
    friend class Scenes;
    friend class Transform;

    // Scene loading: objects are staged (no lifecycle calls) until committed.
    GameObject& stageObject(std::string name);
    // A staged object that stays out of the scene when it is committed, with
    // its children: it never runs and serves as the original of copies.
    void markTemplate(GameObject& object);
    void discardStaged(const std::vector<GameObject*>& staged);
    void commitStaged(const std::vector<GameObject*>& staged);
    // Destroys every object that does not survive loads, now.
    void destroySceneObjects();
    // Destroys everything, survivors included, now.
    void destroyAll();

    // Loop phases.
    void runStart();
    void runFixedStep();
    void runFrame();
    void runLateFrame();
    void runGui();
    void runAppQuit();
    void flushDestroyed();

    // Notifications from objects, components and transforms.
    void hierarchyChanged(GameObject& object);
    void activeChanged(GameObject& object);
    void enabledChanged(Component& component);
    size_t rootIndex(const GameObject& object) const;
    void setRootIndex(GameObject& object, size_t index);
    SlotTable& slots() { return slots_; }
    Routines& routines() { return routines_; }

    template <class Visit>
    static void visitTree(GameObject& object, Visit& visit) {
        visit(object);
        for (Transform* child : object.transform.children()) visitTree(child->gameObject(), visit);
    }
    GameObject& newObject(std::string name, bool live);
    GameObject& copyTree(const GameObject& original, Transform* parent, const Vec3* position, const Quat* rotation);
    void queueTimedDestructions();
    void updateActivity(GameObject& object, bool parentActive);
    void activate(Component& component);
    void deactivate(Component& component);
    void collectTree(GameObject& object, std::vector<GameObject*>& out);
    void endComponent(Component& component);
    // The objects under `roots` (but survivors, when spared) and `components`.
    void destroyNow(const std::vector<GameObject*>& roots, std::vector<Component*> components,
                    bool spareSurvivors = false);
    template <class Hook>
    void runList(std::vector<Component*>& list, Hook hook);

    Engine& engine_;
    Registry& registry_;
    Log& log_;
    Routines& routines_;
    SlotTable slots_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> pendingStart_, fixedList_, frameList_, lateList_, guiList_, quitList_;
    std::vector<GameObject*> destroyQueue_;
    struct TimedDestruction {
        Ref<GameObject> object;
        double due;
    };
    std::vector<TimedDestruction> timedDestroyQueue_;
    // The templates of the open scenes, roots only.
    std::vector<GameObject*> templates_;
    std::vector<Component*> destroyComponentQueue_;
    bool purgeDiscarded_ = false;
    bool rootsEdited_ = false;  // since the destruction in progress began
    // Parents outside the objects being destroyed that lose children to them.
    std::vector<Transform*> prunedParents_;
};

template <class T>
T& GameObject::addComponent() {
    return world_->addComponent<T>(*this);
}

template <class T>
T* World::findObjectOfType() const {
    T* found = nullptr;
    forEachObject([&](GameObject& object) {
        if (!found && object.activeInHierarchy()) found = object.getComponent<T>();
    });
    return found;
}

}  // namespace bookar
