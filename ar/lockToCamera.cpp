/*
 * Positions the object once, at start, and from then on just projects it back through the same
 * camera, so the viewport position kept for callers changes as either of them moves.
 */
#include "ar/lockToCamera.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace bookar {

void lockToCamera::describe(TypeBuilder<lockToCamera>& type) {
    type.name("lockToCamera").field("camera", &lockToCamera::camera);
}

void lockToCamera::onStart() {
    const Screen& screen = engine().app.screen;
    // Whole pixels: an odd width's centre is rounded down.
    const Vec3 centre(static_cast<float>(screen.width / 2), static_cast<float>(screen.height / 2), camera->nearClipPlane);
    transform().localPosition = camera->screenToWorldPoint(centre);
}

void lockToCamera::onFrame() {
    viewPos_ = camera->worldToViewportPoint(transform().position());
    // An x of exactly 0.5, the middle, counts as left.
    engine().log.info(viewPos_.x > 0.5f ? "target is on the right side!" : "target is on the left side!");
}

}  // namespace bookar
