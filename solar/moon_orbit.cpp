/*
 * Applies one orbit step, reading the planet's position afresh on each call.
 */
#include "solar/moon_orbit.h"

#include "platform/core/game_object.h"

namespace bookar {

void orbitAround(const Ref<GameObject>& planet, const Ref<GameObject>& moon, float degrees) {
    moon->transform.rotateAround(planet->transform.position(), axis::up, degrees);
}

}  // namespace bookar
