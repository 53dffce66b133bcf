#pragma once

namespace bookar {
class Registry;
// Every component type of the app, folder by folder.
void registerAppComponents(Registry& registry);
}  // namespace bookar
