/*
 * Fills the caller's registry with component types, one templated add call per class, and keeps no
 * state of its own.
 */
#include "solar/solar_components.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "solar/AlarmRotator.h"
#include "solar/TestTrigger.h"
#include "solar/collisionCounter.h"
#include "solar/rotatorEuropaSingle.h"
#include "solar/rotatorJupiterSingle.h"
#include "solar/rotatorMars.h"
#include "solar/sensorScript.h"
#include "solar/solarSystemController.h"

namespace bookar {

// The list is written by hand: a further component class needs its header included above, so that
// its name is declared, and its own add line here.
void registerSolarComponents(Registry& registry) {
    registry.add<solarSystemController>();
    registry.add<rotatorEuropaSingle>();
    registry.add<rotatorJupiterSingle>();
    registry.add<rotatorMars>();
    registry.add<sensorScript>();
    registry.add<collisionCounter>();
    registry.add<TestTrigger>();
    registry.add<AlarmRotator>();
}

}  // namespace bookar
