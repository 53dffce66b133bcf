#pragma once
// An object of a scene: name, tag, display layer, active flag, a transform
// and its components.
#include <memory>
#include <string>
#include <vector>

#include "platform/base/ref.h"
#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace bookar {

class Component;
class Engine;
class World;

class GameObject {
public:
    using ReferenceBase = GameObject;
    static constexpr const char* referenceKind = "object";
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  // 0..31; cameras filter on it
    Transform transform{*this};

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    // Objects that survive scene loads; set through Engine::keepAcrossLoads.
    bool survivesLoads() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // The object itself first, then its descendants depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // The object itself first, then its ancestors.
    template <class T>
    T* getComponentInParent() const;
    // Defined in world.h, which a file that adds components includes.
    template <class T>
    T& addComponent();

    // Names from the root down, joined by '/'.
    std::string path() const;

    World& world() const { return *world_; }
    Engine& engine() const;
    SlotTable& slotTable() const;
    SlotTable::Id slotId() const { return id_; }

private:
    friend class World;
    World* world_;
    SlotTable::Id id_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // true once live and active up to the root
    bool live_ = false;                // false while a scene load is staging it
    bool survivor_ = false;
    bool template_ = false;           // a scene's template: never live
    bool destroyed_ = false;
};

}  // namespace bookar

namespace bookar {

template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_)
        if (auto* match = dynamic_cast<T*>(c.get())) return match;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> result;
    for (const auto& c : components_)
        if (auto* match = dynamic_cast<T*>(c.get())) result.push_back(match);
    return result;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = getComponent<T>()) return own;
    for (Transform* child : transform.children())
        if (T* found = child->gameObject().getComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> result;
    if (!includeInactive && !activeInHierarchy_) return result;
    for (T* own : getComponents<T>()) result.push_back(own);
    for (Transform* child : transform.children())
        for (T* found : child->gameObject().getComponentsInChildren<T>(includeInactive))
            result.push_back(found);
    return result;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const Transform* t = &transform; t; t = t->parent())
        if (T* found = t->gameObject().getComponent<T>()) return found;
    return nullptr;
}

}  // namespace bookar
