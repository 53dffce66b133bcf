#pragma once
// The share screen's component types.
namespace bookar {

class Registry;
void registerShareComponents(Registry& registry);

}  // namespace bookar
