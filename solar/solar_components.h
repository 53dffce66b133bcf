#pragma once

namespace bookar {
class Registry;
// The solar-system model's component types, with the single-planet
// rotators, the pass counters and the alarm light.
void registerSolarComponents(Registry& registry);
}  // namespace bookar
