#pragma once

namespace bookar {
class Registry;
// The app shell's component types.
void registerShellComponents(Registry& registry);
}  // namespace bookar
