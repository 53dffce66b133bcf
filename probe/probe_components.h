#pragma once

namespace bookar {
class Registry;
// The probe scene's component types: the on-board camera, the elevator, the
// flight control and the laser targets.
void registerProbeComponents(Registry& registry);
}  // namespace bookar
