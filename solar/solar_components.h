#pragma once

namespace bookar {
class Registry;
// The solar-system model's component types.
void registerSolarComponents(Registry& registry);
}  // namespace bookar
