#pragma once

namespace bookar {
class Registry;
// The engine's own component types (labels, animation, ...).
void registerPlatformComponents(Registry& registry);
}  // namespace bookar
