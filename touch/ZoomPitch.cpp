/*
 * Scales the model from the change in distance between two touches, worked out afresh each frame,
 * so no pinch state is kept.
 */
#include "touch/ZoomPitch.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/services/input.h"

namespace bookar {

void ZoomPitch::describe(TypeBuilder<ZoomPitch>& type) {
    type.name("ZoomPitch")
        .field("minScale", &ZoomPitch::minScale)
        .field("maxScale", &ZoomPitch::maxScale)
        .field("factor", &ZoomPitch::factor)
        .field("magnitude", &ZoomPitch::magnitude);
}

void ZoomPitch::onFrame() {
    Vec3& scale = transform().localScale;
    magnitude = glm::length(scale);
    const Input& input = engine().input;
    if (input.touchCount() != 2) return;
    const Touch& t0 = input.touches()[0];
    const Touch& t1 = input.touches()[1];
    const float now = glm::length(t0.position - t1.position);
    // Taking each finger's own movement off gives last frame's distance: 200 pixels now and 180
    // before make a change of 20, which at factor 0.01 adds 0.2 per axis.
    const float before = glm::length((t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition));
    const float change = now - before;  // positive when the fingers spread
    // The length is compared, so a scale of (1, 1, 1) counts as about 1.73.
    if (change <= 0 && glm::length(scale) >= minScale) scale += Vec3(change * factor);
    if (change > 0 && glm::length(scale) <= maxScale) scale += Vec3(change * factor);
}

}  // namespace bookar
