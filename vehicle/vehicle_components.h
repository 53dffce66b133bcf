#pragma once

namespace bookar {
class Registry;
// The car demo: the car controller and its drivers, wheel visuals, anti-roll
// bars and skid marks.
void registerVehicleComponents(Registry& registry);
}  // namespace bookar
