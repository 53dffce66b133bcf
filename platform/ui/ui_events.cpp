/*
 * Follows touches from press to release and turns them into calls on the components of the object
 * they pressed. run compares the frame's touches with held_, which has an entry for each finger
 * that pressed a collider; press adds entries, and run erases them after release. The handlers are
 * called through deliver, which sets current_ meanwhile so that they can read or change the touch
 * they are called for. hitAt serves both the press and the check that a click ends on its target.
 */
#include "platform/ui/ui_events.h"

#include "platform/core/engine.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/touch_events.h"

namespace bookar {

UiEvents::UiEvents(Engine& engine) : engine_(engine) {
    // Room for every finger of two hands and a few cameras, so that a frame allocates nothing.
    held_.reserve(10);
    cameras_.reserve(8);
}

float UiEvents::clickThreshold() const { return engine_.app.screen.dpi / 10; }

void UiEvents::run(Phase) {
    const std::vector<Touch>& touches = engine_.input.touches();
    // Gives the finger's index in held_, or held_.size() when it is not followed.
    auto held = [this](int fingerId) {
        for (size_t i = 0; i < held_.size(); ++i)
            if (held_[i].fingerId == fingerId) return i;
        return held_.size();
    };
    // Fingers gone from the input are released before the new touches are handled. The index stays
    // put after an erase, because the next entry has moved into that place.
    for (size_t i = 0; i < held_.size();) {
        bool present = false;
        for (const Touch& touch : touches) present = present || touch.fingerId == held_[i].fingerId;
        if (present) {
            ++i;
            continue;
        }
        release(held_[i], true);
        held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (const Touch& touch : touches) {
        size_t index = held(touch.fingerId);
        if (touch.phase == TouchPhase::Began) {
            // A finger that begins again while still held has its old press cancelled first, so
            // held_ keeps at most one entry per finger.
            if (index < held_.size()) {
                release(held_[index], true);
                held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(index));
            }
            press(touch);
            continue;
        }
        // A touch that hit no collider when it began was not recorded, so its later movement is
        // ignored even if it slides over a control.
        if (index == held_.size()) continue;
        UiTouch& followed = held_[index];
        followed.position = touch.position;
        followed.delta = touch.deltaPosition;
        // Updated before the release below, so the last position counts too. It keeps the maximum:
        // at 160 dpi a finger that strays 20 pixels and comes back has still passed the threshold
        // of 16.
        followed.farthest = std::max(followed.farthest, glm::length(touch.position - followed.pressPosition));
        // A touch that moves in the frame it ends gets its release but no drag for that movement;
        // handlers can read it from the touch's position and delta.
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            release(followed, touch.phase == TouchPhase::Canceled);
            held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(index));
        } else if (touch.deltaPosition != Vec2(0)) {
            const Vec2 delta = touch.deltaPosition;
            deliver(followed, [delta](TouchEvents& events) { events.OnDrag(delta); });
        }
    }
}

void UiEvents::press(const Touch& touch) {
    // Scratch space rebuilt at each press; clearing keeps the capacity, and the pointers in it are
    // not used by later presses.
    cameras_.clear();
    engine_.world.forEachObject([this](GameObject& object) {
        if (!object.activeInHierarchy()) return;
        for (const auto& component : object.components())
            if (auto* camera = dynamic_cast<Camera*>(component.get()); camera && camera->enabled())
                cameras_.push_back(camera);
    });
    // Highest depth first, scene order kept among equals (an insertion sort
    // allocates nothing, and there are few cameras).
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t j = i; j > 0 && cameras_[j - 1]->depth < cameras_[j]->depth; --j)
            std::swap(cameras_[j - 1], cameras_[j]);

    for (Camera* camera : cameras_) {
        std::optional<RaycastHit> hit = hitAt(*camera, touch.position);
        // A camera whose ray hits nothing lets the touch through to the next one in depth order.
        if (!hit) continue;
        // The entry is filled in before OnPress is delivered, since handlers read it through
        // currentTouch(). A click rule they set there stays with the touch until its release.
        UiTouch& pressed = held_.emplace_back();
        pressed.fingerId = touch.fingerId;
        pressed.position = pressed.pressPosition = touch.position;
        pressed.pressPoint = lastPressPoint_ = hit->point;
        pressed.camera = camera;
        pressed.target = &hit->collider->gameObject();
        deliver(pressed, [](TouchEvents& events) { events.OnPress(true); });
        return;
    }
}

std::optional<RaycastHit> UiEvents::hitAt(const Camera& camera, Vec2 screenPoint) {
    const Rect pixels = camera.pixelRect();
    if (screenPoint.x < pixels.x || screenPoint.x > pixels.x + pixels.width || screenPoint.y < pixels.y ||
        screenPoint.y > pixels.y + pixels.height)
        return std::nullopt;
    const LayerMask layers{camera.cullingMask.bits & defaultRaycastLayers.bits};
    const float reach = camera.farClipPlane - camera.nearClipPlane;
    return engine_.system<Physics>().raycast(camera.screenPointToRay(screenPoint), reach, layers);
}

// Whether the touch ends where its camera still sees the object it pressed.
bool UiEvents::endsOnTarget(const UiTouch& touch) {
    // A finger that never left its spot needs no second ray, so a tap still counts when the press
    // itself moved or shrank the button.
    if (touch.position == touch.pressPosition) return true;
    const Camera* camera = touch.camera.get();
    if (!camera) return false;
    const std::optional<RaycastHit> hit = hitAt(*camera, touch.position);
    return hit && &hit->collider->gameObject() == touch.target.get();
}

void UiEvents::release(UiTouch& touch, bool cancelled) {
    deliver(touch, [](TouchEvents& events) { events.OnPress(false); });
    // Decided after OnPress(false) has been delivered, so a rule set in that handler still counts.
    // The ray cast comes last and is skipped when the touch was cancelled or its rule already
    // forbids the click.
    const bool click = !cancelled &&
                       (touch.clickRule == ClickRule::Always ||
                        (touch.clickRule == ClickRule::BasedOnMovement && touch.farthest <= clickThreshold())) &&
                       endsOnTarget(touch);
    if (click) deliver(touch, [](TouchEvents& events) { events.OnClick(); });
}

template <class Deliver>
void UiEvents::deliver(UiTouch& touch, Deliver&& event) {
    GameObject* target = touch.target.get();
    // The target may be gone by the time of a drag or release; the event is then dropped.
    if (!target) return;
    current_ = &touch;
    // Components that a handler adds do not get the event under way, as the count is taken
    // beforehand. The size is read again at each step because a handler may also remove some.
    const size_t known = target->components().size();
    for (size_t i = 0; i < known && i < target->components().size(); ++i) {
        Component& component = *target->components()[i];
        if (auto* events = dynamic_cast<TouchEvents*>(&component))
            engine_.world.guarded(component, [&] { event(*events); });
    }
    current_ = nullptr;
}

}  // namespace bookar
