/*
 * Turns a press and the drags after it into a stick value. OnPress stores the press point, which
 * fixes the plane for the whole drag; OnDrag then casts the touch onto that plane, moves the knob
 * by the travel since the last point and works out `position` from where the knob ended up.
 */
#include "touch/ZenuJoystickNew.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_events.h"

namespace bookar {

void ZenuJoystickNew::describe(TypeBuilder<ZenuJoystickNew>& type) {
    type.name("ZenuJoystickNew")
        .field("radius", &ZenuJoystickNew::radius)
        .field("scale", &ZenuJoystickNew::scale)
        .field("position", &ZenuJoystickNew::position)
        .field("horizontalLock", &ZenuJoystickNew::horizontalLock);
}

void ZenuJoystickNew::onStart() { center_ = transform().localPosition; }

void ZenuJoystickNew::OnPress(bool pressed) {
    if (!isActiveAndEnabled()) return;
    if (pressed) {
        mLastPos_ = engine().system<UiEvents>().lastPressPoint();
        planePoint_ = mLastPos_;
        return;
    }
    transform().localPosition = center_;
    position = Vec2(0, 0);
}

void ZenuJoystickNew::OnDrag(Vec2) {
    if (!isActiveAndEnabled()) return;
    UiTouch& touch = *engine().system<UiEvents>().currentTouch();
    // A drag that travels does not count as a click on release.
    touch.clickRule = ClickRule::BasedOnMovement;

    const Ray ray = touch.camera->screenPointToRay(touch.position);
    const float facing = glm::dot(ray.direction, planeNormal_);
    // A ray parallel to the plane never meets it, and the division below would be by zero.
    if (facing == 0) return;
    const float along = glm::dot(planePoint_ - ray.origin, planeNormal_) / facing;
    if (along < 0) return;  // the plane is behind the camera
    const Vec3 onPlane = ray.point(along);
    Vec3 move = onPlane - mLastPos_;
    // Stored before scaling, lock and clamp, so it follows the finger and not the knob.
    mLastPos_ = onPlane;

    Transform& knob = transform();
    if (move.x != 0 || move.y != 0) move = knob.transformDirection(knob.inverseTransformDirection(move) * scale);
    if (horizontalLock) move.x = 0;
    move.z = 0;
    knob.translate(move, Space::World);
    // With radius 2 and rest place (0, 0), a knob at (3, 4) is pulled back to (1.2, 1.6), which
    // gives (0.6, 0.8).
    if (glm::length(knob.localPosition) > radius) knob.localPosition = glm::normalize(knob.localPosition) * radius;
    position = Vec2((knob.localPosition.x - center_.x) / radius, (knob.localPosition.y - center_.y) / radius);
}

}  // namespace bookar
