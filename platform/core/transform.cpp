#include "platform/core/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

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

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

bool Transform::setParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_) return true;
    if (parent && parent->isChildOf(*this)) return false;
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
        for (int i = 0; i < 3; ++i)
            localScale[i] = parentScale[i] != 0 ? worldScale[i] / parentScale[i] : worldScale[i];
    }
    owner_->world().hierarchyChanged(*owner_);
    return true;
}

size_t Transform::siblingIndex() const {
    if (!parent_) return owner_->world().rootIndex(*owner_);
    auto& siblings = parent_->children_;
    return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::setSiblingIndex(size_t index) {
    if (!parent_) {
        owner_->world().setRootIndex(*owner_, index);
        return;
    }
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

Mat4 Transform::localToWorld() const {
    Mat4 local = glm::translate(Mat4(1), localPosition) * glm::mat4_cast(localRotation) *
                 glm::scale(Mat4(1), localScale);
    return parent_ ? parent_->localToWorld() * local : local;
}

// Points are carried through the chain one level at a time (scale, rotate,
// translate), which equals the product of the matrices, shear included, at a
// fraction of the cost: per-step models read and write world positions often.
Vec3 Transform::position() const { return parent_ ? parent_->transformPoint(localPosition) : localPosition; }

void Transform::setPosition(Vec3 worldPosition) {
    localPosition = parent_ ? parent_->inverseTransformPoint(worldPosition) : worldPosition;
}

Quat Transform::rotation() const {
    Quat world = localRotation;
    for (const Transform* t = parent_; t; t = t->parent_) world = t->localRotation * world;
    return world;
}

void Transform::setRotation(Quat worldRotation) {
    localRotation = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * worldRotation
                                           : worldRotation);
}

Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale : localScale;
}

Vec3 Transform::transformPoint(Vec3 localPoint) const {
    Vec3 point = localPoint;
    for (const Transform* t = this; t; t = t->parent_)
        point = t->localPosition + t->localRotation * (t->localScale * point);
    return point;
}

Vec3 Transform::inverseTransformPoint(Vec3 worldPoint) const {
    Vec3 point = parent_ ? parent_->inverseTransformPoint(worldPoint) : worldPoint;
    // The reciprocal stays off the chain of dependent steps.
    return glm::conjugate(localRotation) * (point - localPosition) * (1.0f / localScale);
}

void Transform::translate(Vec3 offset, Space space) {
    setPosition(position() + (space == Space::Self ? transformDirection(offset) : offset));
}

void Transform::applyRotation(Quat turn, Space space) {
    if (space == Space::Self)
        localRotation = glm::normalize(localRotation * turn);
    else
        setRotation(turn * rotation());
}

void Transform::rotate(Vec3 eulerDegrees, Space space) { applyRotation(fromEuler(eulerDegrees), space); }

void Transform::rotate(Vec3 axis, float degrees, Space space) {
    applyRotation(angleAxis(degrees, axis), space);
}

namespace {

// Where a chain of uniform scales maps to: one turn, one scale and one offset.
struct Similarity {
    Vec3 offset{0, 0, 0};
    Quat turn = identityRotation();
    float scale = 1;
};

bool uniformlyScaled(const Transform& t) {
    const Vec3 s = t.localScale;
    return s.x == s.y && s.y == s.z && s.x != 0;
}

// False when a scale on the chain is not uniform or is zero.
bool worldSimilarity(const Transform* t, Similarity& out) {
    Similarity world;
    for (; t; t = t->parent()) {
        if (!uniformlyScaled(*t)) return false;
        const float s = t->localScale.x;
        world.offset = t->localPosition + t->localRotation * (s * world.offset);
        world.turn = t->localRotation * world.turn;
        world.scale *= s;
    }
    out = world;
    return true;
}

}  // namespace

void Transform::rotateAround(Vec3 worldPoint, Vec3 worldAxis, float degrees) {
    turnAbout(worldPoint, angleAxis(degrees, worldAxis));
}

void Transform::turnAbout(Vec3 worldPoint, Quat turn) {
    Similarity parentWorld;
    if (!parent_ || !worldSimilarity(parent_, parentWorld)) {
        setPosition(worldPoint + turn * (position() - worldPoint));
        setRotation(turn * rotation());
        return;
    }
    // Common case: the parent chain is walked once.
    const Quat back = glm::conjugate(parentWorld.turn);
    const Vec3 world = parentWorld.offset + parentWorld.turn * (parentWorld.scale * localPosition);
    const Vec3 moved = worldPoint + turn * (world - worldPoint);
    localPosition = back * (moved - parentWorld.offset) * (1.0f / parentWorld.scale);
    localRotation = glm::normalize(back * turn * parentWorld.turn * localRotation);
}

// The hot path of orbiting models, which turn about a body near them in the
// hierarchy: the pivot is carried up only as far as the parent, and the
// chain above gives only its rotation.
void Transform::rotateAround(const Transform& pivot, Vec3 worldAxis, float degrees) {
    // First, so that its sine and cosine are worked out alongside the walks.
    const Quat worldTurn = angleAxis(degrees, worldAxis);
    // The pivot's position in the parent's space: the origin when the pivot
    // is the parent, else carried up the chain to it. Where the parent is not
    // above the pivot, the walk ends in world space.
    Vec3 point{0, 0, 0};
    if (&pivot != parent_) {
        point = pivot.localPosition;
        const Transform* t = pivot.parent_;
        for (; t && t != parent_; t = t->parent_) point = t->localPosition + t->localRotation * (t->localScale * point);
        if (t != parent_) {
            turnAbout(point, worldTurn);
            return;
        }
    }
    // The parent's world rotation. Only under uniform scales does the turn
    // stay a turn in the parent's space.
    Quat parentTurn = parent_ ? parent_->localRotation : identityRotation();
    for (const Transform* p = parent_; p; p = p->parent_) {
        if (!uniformlyScaled(*p)) {
            turnAbout(pivot.position(), worldTurn);
            return;
        }
        if (p->parent_) parentTurn = p->parent_->localRotation * parentTurn;
    }
    // The same turn about the axis as the parent sees it.
    const Quat turn(worldTurn.w, glm::conjugate(parentTurn) * Vec3(worldTurn.x, worldTurn.y, worldTurn.z));
    localPosition = point + turn * (localPosition - point);
    localRotation = glm::normalize(turn * localRotation);
}

void Transform::lookAt(Vec3 worldTarget, Vec3 worldUp) {
    Vec3 direction = worldTarget - position();
    if (glm::length(direction) > 0) setRotation(lookRotation(direction, worldUp));
}

}  // namespace bookar
