/*
 * Each frame this reads the stick and, while it is pushed left, turns the land about its own Z
 * axis and sets the plane's rotation outright. The land's turn adds up frame by frame; the plane's
 * bank depends on the current stick alone.
 */
#include "probe/control.h"

#include <algorithm>

#include "platform/base/rotation.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "touch/ZenuJoystickNew.h"

namespace bookar {

void control::describe(TypeBuilder<control>& type) {
    type.name("control")
        .field("Joystick", &control::Joystick)
        .field("Land", &control::Land)
        .field("MarsPlane", &control::MarsPlane)
        .field("horizRotate", &control::horizRotate)
        .field("movementZ", &control::movementZ)
        .field("joystickPositionX", &control::joystickPositionX);
}

void control::onFrame() {
    movementZ = Joystick->position.x;
    if (!(movementZ < 0)) return;
    joystickPositionX = {0, 0, movementZ};
    Land->transform.rotate(joystickPositionX * engine().time.deltaTime() * 2.0f, Space::Self);
    // A stick height of 0.5 gives 10; from 1.4 either way the clamp holds it at 28.
    horizRotate = std::clamp(Joystick->position.y * 20, -28.0f, 28.0f);
    MarsPlane->transform.setRotation(fromEuler({horizRotate, 0, 0}));
}

}  // namespace bookar
