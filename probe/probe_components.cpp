/*
 * Hands the scene's component types to the registry in one call. A new probe component needs a
 * static describe like the others and a line here.
 */
#include "probe/probe_components.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "probe/control.h"
#include "probe/laserTouch.h"
#include "probe/lift.h"
#include "probe/onBoardCameraController.h"
#include "probe/onBoardCameraScript.h"

namespace bookar {

void registerProbeComponents(Registry& registry) {
    registry.add<onBoardCameraScript>();
    registry.add<onBoardCameraController>();
    registry.add<lift>();
    registry.add<control>();
    registry.add<laserTouch>();
}

}  // namespace bookar
