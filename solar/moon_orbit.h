#pragma once
// A moon's orbit step: turns the moon about the world's vertical axis
// through the planet's current position by `degrees`, its position and
// orientation together.
#include "platform/base/ref.h"

namespace bookar {

class GameObject;

void orbitAround(const Ref<GameObject>& planet, const Ref<GameObject>& moon, float degrees);

}  // namespace bookar
