/*
 * Implements the GameObject members that call into World or climb the transform parents.
 */
#include "platform/core/game_object.h"

#include "platform/core/world.h"

namespace bookar {

GameObject::GameObject(World& world, std::string objectName) : name(std::move(objectName)), world_(&world) {}

GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    // Runs after the flag is stored, so the world sees the new state; setting the same value again
    // never gets here.
    world_->activeChanged(*this);
}

bool GameObject::survivesLoads() const {
    const Transform* t = &transform;
    while (t->parent()) t = t->parent();
    // Only the root's flag counts; one set on a child has no effect here.
    return t->gameObject().survivor_;
}

std::string GameObject::path() const {
    std::string result = name;
    for (const Transform* t = transform.parent(); t; t = t->parent()) result = t->gameObject().name + "/" + result;
    return result;
}

Engine& GameObject::engine() const { return world_->engine(); }

SlotTable& GameObject::slotTable() const { return world_->slots(); }

}  // namespace bookar
