/*
 * Adds the vehicle components to the registry. AxleInfo has no entry because it is a record inside
 * SimpleCarController's list and not a component. The thumb stick that PlayerCar_Script and
 * CarUserControl refer to is added by registerTouchComponents, so a scene using the sticks needs
 * both calls.
 */
#include "vehicle/vehicle_components.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "vehicle/AR6_Controller.h"
#include "vehicle/AntiRollBarC.h"
#include "vehicle/CarController.h"
#include "vehicle/CarUserControl.h"
#include "vehicle/PlayerCar_Script.h"
#include "vehicle/SimpleCarController.h"
#include "vehicle/Skidmarks.h"
#include "vehicle/WheelAlignment_Script.h"
#include "vehicle/WheelSkidmarks.h"
#include "vehicle/backWheelRotation.h"

namespace bookar {

void registerVehicleComponents(Registry& registry) {
    registry.add<CarController>();
    registry.add<AR6_Controller>();
    registry.add<PlayerCar_Script>();
    registry.add<CarUserControl>();
    registry.add<SimpleCarController>();
    registry.add<WheelAlignment_Script>();
    registry.add<backWheelRotation>();
    registry.add<AntiRollBarC>();
    registry.add<Skidmarks>();
    registry.add<WheelSkidmarks>();
}

}  // namespace bookar
