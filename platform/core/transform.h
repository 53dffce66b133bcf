#pragma once
// Position, rotation and scale of an object relative to its parent, with
// world-space views. Children keep their order; re-parenting keeps the world
// pose unless asked not to.
#include <string_view>
#include <vector>

#include "platform/base/rotation.h"

namespace bookar {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Vec3 localPosition{0, 0, 0};
    Quat localRotation = identityRotation();
    Vec3 localScale{1, 1, 1};

    GameObject& gameObject() const { return *owner_; }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform& root();
    const std::vector<Transform*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Transform& child(size_t index) const { return *children_.at(index); }
    Transform* find(std::string_view childName) const;  // direct children only
    bool isChildOf(const Transform& ancestor) const;     // true for itself as well
    // Returns false (and changes nothing) when `parent` is this or a descendant.
    bool setParent(Transform* parent, bool keepWorldPose = true);
    size_t siblingIndex() const;
    void setSiblingIndex(size_t index);

    // World space.
    Mat4 localToWorld() const;
    Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    Vec3 position() const;
    void setPosition(Vec3 worldPosition);
    Quat rotation() const;
    void setRotation(Quat worldRotation);
    Vec3 lossyScale() const;
    Vec3 eulerAngles() const { return toEuler(rotation()); }
    void setEulerAngles(Vec3 degrees) { setRotation(fromEuler(degrees)); }
    Vec3 localEulerAngles() const { return toEuler(localRotation); }
    void setLocalEulerAngles(Vec3 degrees) { localRotation = fromEuler(degrees); }
    Vec3 right() const { return rotation() * axis::right; }
    Vec3 up() const { return rotation() * axis::up; }
    Vec3 forward() const { return rotation() * axis::forward; }

    Vec3 transformPoint(Vec3 localPoint) const;
    Vec3 inverseTransformPoint(Vec3 worldPoint) const;
    Vec3 transformDirection(Vec3 localDirection) const { return rotation() * localDirection; }
    Vec3 inverseTransformDirection(Vec3 worldDirection) const {
        return glm::inverse(rotation()) * worldDirection;
    }

    // Movement.
    void translate(Vec3 offset, Space space = Space::Self);
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void rotate(Vec3 axis, float degrees, Space space = Space::Self);
    void rotateAround(Vec3 worldPoint, Vec3 worldAxis, float degrees);
    // rotateAround(pivot.position(), worldAxis, degrees), with less work when
    // the parent holds the pivot: the pivot is then only carried up to it.
    void rotateAround(const Transform& pivot, Vec3 worldAxis, float degrees);
    void lookAt(Vec3 worldTarget, Vec3 worldUp = axis::up);

private:
    friend class World;
    void applyRotation(Quat turn, Space space);
    void turnAbout(Vec3 worldPoint, Quat turn);
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace bookar
