#pragma once

namespace bookar {
class Registry;
// The country table, the detection and the country screen's component types.
void registerCountryComponents(Registry& registry);
}  // namespace bookar
