// Copies of objects made at run time (World::instantiate).
#include <unordered_map>

#include "platform/core/world.h"

namespace bookar {

namespace {

// Originals to copies, for the objects and components of one copied tree.
class TreeCopyMap : public CopyMap {
public:
    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const Component*, Component*> components;

    GameObject* object(GameObject* original) const override {
        auto found = objects.find(original);
        return found == objects.end() ? original : found->second;
    }
    Component* component(Component* original) const override {
        auto found = components.find(original);
        return found == components.end() ? original : found->second;
    }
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
    // The original's tree, parents before their children.
    std::vector<const GameObject*> originals{&original};
    for (size_t i = 0; i < originals.size(); ++i)
        for (const Transform* child : originals[i]->transform.children()) originals.push_back(&child->gameObject());

    // Staged like a scene's objects: nothing hears of them until all exist
    // with their fields.
    TreeCopyMap map;
    std::vector<GameObject*> copies;
    copies.reserve(originals.size());
    for (const GameObject* from : originals) {
        GameObject& to = newObject(from->name, false);
        to.tag = from->tag;
        to.layer = from->layer;
        to.activeSelf_ = from->activeSelf_;
        to.transform.localPosition = from->transform.localPosition;
        to.transform.localRotation = from->transform.localRotation;
        to.transform.localScale = from->transform.localScale;
        if (from != &original) to.transform.setParent(&map.objects.at(&from->transform.parent()->gameObject())->transform, false);
        map.objects.emplace(from, &to);
        copies.push_back(&to);
        for (const auto& component : from->components_) {
            Component& made = addComponent(to, component->type());
            made.enabled_ = component->enabled_;
            map.components.emplace(component.get(), &made);
        }
    }
    for (const auto& [from, to] : map.components)
        for (const FieldOf<Component>& field : from->type().fields) field.copy(*to, *from, map);

    GameObject& root = *copies.front();
    if (parent) root.transform.setParent(parent, false);
    if (position) root.transform.setPosition(*position);
    if (rotation) root.transform.setRotation(*rotation);
    commitStaged(copies);
    return root;
}

}  // namespace bookar
