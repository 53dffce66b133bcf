/*
 * Sets the playback time of the default clip's state once, at start, and does not itself play or
 * stop the clip.
 */
#include "shell/AnimationDelay.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

#include "platform/animation/animation.h"

namespace bookar {

void AnimationDelay::describe(TypeBuilder<AnimationDelay>& type) {
    type.name("AnimationDelay").field("delay", &AnimationDelay::delay);
}

void AnimationDelay::onStart() {
    Ref<Animation> animation = getComponent<Animation>();
    AnimationState* state = animation->state(animation->clip);
    // Ends with a named error instead of writing through a null state.
    if (!state) throwMissingReference("animation state of the default clip");
    state->time = delay;
}

}  // namespace bookar
