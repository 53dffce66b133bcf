#pragma once

namespace bookar {
class Registry;
// The AR subsystem's component types: page trackers, the marker anchor, the
// page scene loaders and the scene helpers.
void registerArComponents(Registry& registry);
}  // namespace bookar
