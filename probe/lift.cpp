/*
 * Turns the elevator's toggle into an animation: the handler reads the toggle as it stands when
 * called and cross-fades to the matching clip, keeping no record of the last one.
 */
#include "probe/lift.h"

#include "platform/animation/animation.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/ui/value_control.h"

namespace bookar {

void lift::describe(TypeBuilder<lift>& type) {
    type.name("lift")
        .field("elevator", &lift::elevator)
        .field("elevatorCheck", &lift::elevatorCheck)
        .handler("OnLift", &lift::OnLift);
}

void lift::OnLift() {
    const bool raise = elevatorCheck->isOn;
    Ref<Animation> animation = elevator->getComponent<Animation>();
    animation->crossFade(raise ? "In" : "Out", 2);
}

}  // namespace bookar
