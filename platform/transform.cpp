/*
 * Keeps a tree of objects and works out world poses from local ones. Only the local position,
 * rotation and scale are stored; world values are recomputed up the parent chain on every call, so
 * a change to a parent shows at once in its descendants. The world setters go the other way and
 * turn a world value into a local one through the parent.
 */
#include "platform/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/game_object.h"
#include "platform/world.h"

namespace bookar {

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::find(std::string_view childName) const {
    for (Transform* c : children_)
        if (c->gameObject().name == childName) return c;
    return nullptr;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

bool Transform::setParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_) return true;
    // Refuses this transform itself and everything below it as the parent. A loop in the tree
    // would keep root() and the world pose functions from ever ending.
    if (parent && parent->isChildOf(*this)) return false;
    // Read before relinking, because these three go through parent_ and would otherwise give the
    // pose under the new parent.
    Vec3 worldPosition = position();
    Quat worldRotation = rotation();
    Vec3 worldScale = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPose) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1);
        // World scale 6 under a parent of scale 2 gives local scale 3. A parent axis of 0 cannot
        // be divided out, so that axis takes the world scale as it is.
        for (int i = 0; i < 3; ++i)
            localScale[i] = parentScale[i] != 0 ? worldScale[i] / parentScale[i] : worldScale[i];
    }
    owner->world().hierarchyChanged(*owner);
    return true;
}

size_t Transform::siblingIndex() const {
    if (!parent_) return owner->world().rootIndex(*owner);
    auto& siblings = parent_->children_;
    return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::setSiblingIndex(size_t index) {
    if (!parent_) {
        owner->world().setRootIndex(*owner, index);
        return;
    }
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    // Limited after the erase, so the index counts places among the other siblings: of three
    // children, index 5 becomes 2, the last place.
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

Mat4 Transform::localToWorld() const {
    // Applies right to left: scale, then rotation, then translation. With scale 2, no rotation and
    // position (5, 0, 0), the local point (1, 0, 0) lands at (7, 0, 0) in the parent.
    Mat4 local = glm::translate(Mat4(1), localPosition) * glm::mat4_cast(localRotation) *
                 glm::scale(Mat4(1), localScale);
    return parent_ ? parent_->localToWorld() * local : local;
}

Vec3 Transform::position() const {
    return parent_ ? Vec3(parent_->localToWorld() * Vec4(localPosition, 1)) : localPosition;
}

void Transform::setPosition(Vec3 worldPosition) {
    localPosition = parent_ ? Vec3(parent_->worldToLocal() * Vec4(worldPosition, 1)) : worldPosition;
}

Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation : localRotation;
}

void Transform::setRotation(Quat worldRotation) {
    localRotation = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * worldRotation
                                           : worldRotation);
}

Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale : localScale;
}

Vec3 Transform::transformPoint(Vec3 localPoint) const {
    return Vec3(localToWorld() * Vec4(localPoint, 1));
}

Vec3 Transform::inverseTransformPoint(Vec3 worldPoint) const {
    return Vec3(worldToLocal() * Vec4(worldPoint, 1));
}

void Transform::translate(Vec3 offset, Space space) {
    setPosition(position() + (space == Space::Self ? transformDirection(offset) : offset));
}

void Transform::applyRotation(Quat turn, Space space) {
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    // Normalizing keeps rounding from building up over many turns.
    if (space == Space::Self)
        localRotation = glm::normalize(localRotation * turn);
    else
        setRotation(turn * rotation());
}

void Transform::rotate(Vec3 eulerDegrees, Space space) { applyRotation(fromEuler(eulerDegrees), space); }

void Transform::rotate(Vec3 axis, float degrees, Space space) {
    applyRotation(angleAxis(degrees, axis), space);
}

void Transform::rotateAround(Vec3 worldPoint, Vec3 worldAxis, float degrees) {
    Quat turn = angleAxis(degrees, worldAxis);
    setPosition(worldPoint + turn * (position() - worldPoint));
    setRotation(turn * rotation());
}

void Transform::lookAt(Vec3 worldTarget, Vec3 worldUp) {
    Vec3 direction = worldTarget - position();
    // A target at the object's own position gives no direction, so the rotation stays.
    if (glm::length(direction) > 0) setRotation(lookRotation(direction, worldUp));
}

}  // namespace bookar
