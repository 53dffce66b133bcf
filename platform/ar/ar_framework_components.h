#pragma once

namespace bookar {
class Registry;
// The AR framework's component types.
void registerARFrameworkComponents(Registry& registry);
}  // namespace bookar
