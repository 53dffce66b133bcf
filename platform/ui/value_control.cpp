/*
 * Keeps a slider's number and a toggle's flag in step with what shows them and reports changes to
 * a target. Touch events and direct calls both end in setValue or setIsOn, which ignore an
 * unchanged value, store a new one, update the thumb or checkmark and then notify. The slider also
 * needs the touch being delivered by UiEvents to find its value.
 */
#include "platform/ui/value_control.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/message_argument.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_events.h"

namespace bookar {
namespace {

void notify(Component& control, const Ref<GameObject>& target, const std::string& handler, MessageArgument value) {
    // Returns before target is dereferenced, so a control without a handler needs no target.
    if (handler.empty()) return;
    control.engine().world.guarded(control, [&] { control.engine().sendMessage(*target, handler, value); });
}

}  // namespace

void Slider::describe(TypeBuilder<Slider>& type) {
    type.name("Slider")
        .field("value", &Slider::value)
        .field("target", &Slider::target)
        .field("handler", &Slider::handler)
        .field("size", &Slider::size)
        .field("thumb", &Slider::thumb);
}

void Slider::setValue(float newValue) {
    newValue = std::clamp(newValue, 0.0f, 1.0f);
    // Compared after clamping: 1.3 on a slider already at 1 changes nothing and notifies nobody.
    // This also ends the recursion when a handler sets the same value again.
    if (newValue == value) return;
    value = newValue;
    placeThumb();
    notify(*this, target, handler, value);
}

void Slider::placeThumb() {
    GameObject* handle = thumb.get();
    if (!handle) return;
    Vec3 local = handle->transform.localPosition;
    // The track is centred on the object, so with a width of 200 the value 0.75 puts the thumb at
    // 50. Its y and z are kept.
    local.x = (value - 0.5f) * size.x;
    handle->transform.localPosition = local;
}

void Slider::OnPress(bool pressed) {
    // A release leaves the value where the last press or drag put it.
    if (pressed) followTouch();
}

void Slider::OnDrag(Vec2) { followTouch(); }

// The value under the finger: where the touch's ray from its camera meets
// the slider's plane, along the track.
void Slider::followTouch() {
    // Touch events reach disabled components too, so the check has to be made here.
    if (!isActiveAndEnabled()) return;
    const UiTouch* touch = engine().system<UiEvents>().currentTouch();
    const Camera* camera = touch ? touch->camera.get() : nullptr;
    if (!camera) return;
    const Ray ray = camera->screenPointToRay(touch->position);
    const Vec3 normal = transform().forward();
    const float facing = glm::dot(ray.direction, normal);
    // A ray parallel to the slider's plane has no single meeting point, and the division below
    // would fail.
    if (facing == 0) return;
    const float along = glm::dot(transform().position() - ray.origin, normal) / facing;
    // A negative distance means that the plane lies behind the ray's origin.
    if (along < 0 || size.x <= 0) return;
    const Vec3 local = transform().inverseTransformPoint(ray.point(along));
    // The reverse of placeThumb: local x 50 on a width of 200 gives 0.75. A finger beyond the end,
    // at 140, gives 1.2, which setValue clamps to 1.
    setValue(local.x / size.x + 0.5f);
}

void Toggle::describe(TypeBuilder<Toggle>& type) {
    type.name("Toggle")
        .field("isOn", &Toggle::isOn)
        .field("target", &Toggle::target)
        .field("handler", &Toggle::handler)
        .field("checkmark", &Toggle::checkmark);
}

void Toggle::setIsOn(bool on) {
    if (on == isOn) return;
    // Stored and shown before the notification, so the handler finds the toggle in its new state.
    isOn = on;
    showCheckmark();
    notify(*this, target, handler, isOn);
}

void Toggle::showCheckmark() {
    if (GameObject* mark = checkmark.get()) mark->setActive(isOn);
}

void Toggle::OnClick() {
    if (isActiveAndEnabled()) setIsOn(!isOn);
}

}  // namespace bookar
