/*
 * Turns an object with a finger drag and lets it coast after the release. Control passes round
 * three routines: LookForTouch waits for a finger to land on a collider and starts DragRotation,
 * which on release starts FreeSpin and LookForTouch together. onFrame supplies the touch that the
 * drag reads, and velocity_ carries the drag's last movement into the coasting.
 */
#include "touch/DragSpinner.h"

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace bookar {

namespace {
constexpr float touchRayLength = 500;
}

void DragSpinner::onCreate() {
    // Without a collider no routine is started, so the object never reacts to touches.
    if (!getComponent<Collider>()) {
        engine().log.error("Touch Spinner ERROR: Touch Spinner requires a collider on the object!");
        return;
    }
    if (!renderingCamera) renderingCamera = mainCamera(engine().world);
    startRoutine("LookForTouch");
}

void DragSpinner::onFrame() {
    const Input& input = engine().input;
    // Not refreshed while two or more fingers are down: the drag goes on
    // with the last one-finger movement.
    if (input.touchCount() == 1) activeTouch_ = input.touches()[0];
}

// Only touches in their Began phase count, so a finger that slides onto a collider later does not
// start a drag.
bool DragSpinner::touchLanded() const {
    Physics& physics = engine().system<Physics>();
    for (const Touch& touch : engine().input.touches()) {
        if (touch.phase != TouchPhase::Began) continue;
        // Any collider counts, this model's own or another's.
        if (physics.raycast(renderingCamera->screenPointToRay(touch.position), touchRayLength)) return true;
    }
    return false;
}

Routine DragSpinner::LookForTouch() {
    lookRunning_ = true;
    while (true) {
        if (touchLanded()) lookRunning_ = false;
        // The drag starts a frame after the hit, giving onFrame time to store the new touch; an
        // earlier one's Ended phase would end the drag at once.
        co_await nextFrame();
        if (!lookRunning_) {
            startRoutine("DragRotation");
            co_return;
        }
    }
}

Routine DragSpinner::DragRotation() {
    // LookForTouch runs during the coasting, so a new drag must first stop the spin or both would
    // turn the object.
    stopRoutine("FreeSpin");
    dragRunning_ = true;
    while (dragRunning_) {
        if (activeTouch_.phase == TouchPhase::Ended || activeTouch_.phase == TouchPhase::Canceled) {
            dragRunning_ = false;
            startRoutine("FreeSpin");
            startRoutine("LookForTouch");
            co_return;
        }
        const Vec2 moved = activeTouch_.deltaPosition;
        const Vec2 at = activeTouch_.position;
        transform().rotate(Vec3(moved.y * dragMultiplier.x, -(dragMultiplier.y * moved.x), 0), Space::World);
        velocity_.y = velocityMultiplier_ * (previousTouchPosition_.x - at.x);
        // Upward movement makes this negative while the drag turns by a positive x; FreeSpin
        // negates it to keep the direction.
        velocity_.x = velocityMultiplier_ * (previousTouchPosition_.y - at.y);
        previousTouchPosition_ = at;
        co_await nextFrame();
    }
}

Routine DragSpinner::FreeSpin() {
    spinRunning_ = true;
    while (true) {
        // The factor applies per frame, not per second, so it must be below 1 for a spin to die
        // out.
        velocity_ *= friction;
        transform().rotate(coastsAboutYOnly_ ? Vec3(0, velocity_.y, 0) : Vec3(-velocity_.x, velocity_.y, 0),
                           Space::World);
        // Below a rate of 1e-5 degrees per frame (the full vector, whatever the turn).
        if (velocity_.x * velocity_.x + velocity_.y * velocity_.y < 1e-10f) spinRunning_ = false;
        co_await nextFrame();
        if (!spinRunning_) co_return;
    }
}

}  // namespace bookar
