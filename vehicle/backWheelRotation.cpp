#include "vehicle/backWheelRotation.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace bookar {

void backWheelRotation::describe(TypeBuilder<backWheelRotation>& type) {
    type.name("backWheelRotation").field("FrontWheel", &backWheelRotation::FrontWheel);
}

void backWheelRotation::onFrame() {
    // The twist of the front wheel's rotation about world X, the whole turn
    // (an Euler angle would fold back at 90 degrees).
    const Quat front = FrontWheel->transform.rotation();
    const float degrees = glm::degrees(2 * std::atan2(front.x, front.w));
    transform().setRotation(angleAxis(degrees, axis::right));
}

}  // namespace bookar
