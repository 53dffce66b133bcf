// Copies of objects made at run time (World::instantiate).
#include <algorithm>
#include <utility>

#include "platform/core/world.h"

namespace bookar {

namespace {

// Originals to copies, for the objects and components of one copied tree:
// sorted pairs, so that a copy made every frame costs two blocks, not a node
// per entry.
template <class T>
class SortedPairs {
public:
    void add(const T* original, T* copy) { pairs_.emplace_back(original, copy); }
    void reserve(size_t count) { pairs_.reserve(count); }
    void sort() { std::sort(pairs_.begin(), pairs_.end()); }
    // The copy of `original`, or `original` itself when it was not copied.
    T* find(T* original) const {
        auto at = std::lower_bound(pairs_.begin(), pairs_.end(), std::pair<const T*, T*>(original, nullptr));
        return at != pairs_.end() && at->first == original ? at->second : original;
    }
    const std::vector<std::pair<const T*, T*>>& pairs() const { return pairs_; }

private:
    std::vector<std::pair<const T*, T*>> pairs_;
};

class TreeCopyMap : public CopyMap {
public:
    SortedPairs<GameObject> objects;
    SortedPairs<Component> components;
    GameObject* object(GameObject* original) const override { return objects.find(original); }
    Component* component(Component* original) const override { return components.find(original); }
};

}  // namespace

GameObject& World::instantiate(const GameObject& original, Transform* parent) {
    return copyTree(original, parent, nullptr, nullptr);
}

GameObject& World::instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    return copyTree(original, parent, &position, &rotation);
}

GameObject& World::copyTree(const GameObject& original, Transform* parent, const Vec3* position,
                            const Quat* rotation) {
    // The original's tree, parents before their children, with the place of
    // each one's parent.
    std::vector<std::pair<const GameObject*, size_t>> originals{{&original, 0}};
    for (size_t i = 0; i < originals.size(); ++i)
        for (const Transform* child : originals[i].first->transform.children())
            originals.emplace_back(&child->gameObject(), i);

    // Staged like a scene's objects: nothing hears of them until all exist
    // with their fields.
    TreeCopyMap map;
    map.objects.reserve(originals.size());
    size_t componentCount = 0;
    for (const auto& entry : originals) componentCount += entry.first->components_.size();
    map.components.reserve(componentCount);
    std::vector<GameObject*> copies;
    copies.reserve(originals.size());
    for (const auto& [from, parentPlace] : originals) {
        GameObject& to = newObject(from->name, false);
        to.tag = from->tag;
        to.layer = from->layer;
        to.activeSelf_ = from->activeSelf_;
        to.transform.localPosition = from->transform.localPosition;
        to.transform.localRotation = from->transform.localRotation;
        to.transform.localScale = from->transform.localScale;
        if (from != &original) to.transform.setParent(&copies[parentPlace]->transform, false);
        map.objects.add(from, &to);
        copies.push_back(&to);
        to.components_.reserve(from->components_.size());
        for (const auto& component : from->components_) {
            Component& made = addComponent(to, component->type());
            made.enabled_ = component->enabled_;
            map.components.add(component.get(), &made);
        }
    }
    map.objects.sort();
    map.components.sort();
    for (const auto& [from, to] : map.components.pairs())
        for (const FieldOf<Component>& field : from->type().fields) field.copy(*to, *from, map);

    GameObject& root = *copies.front();
    if (parent) root.transform.setParent(parent, false);
    if (position) root.transform.setPosition(*position);
    if (rotation) root.transform.setRotation(*rotation);
    commitStaged(copies);
    return root;
}

}  // namespace bookar
