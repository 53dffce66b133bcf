#pragma once
// The state of the open scenes as JSON: one entry per object, depth first.
#include <nlohmann/json.hpp>

namespace bookar {
class Engine;
// [{"scene", "path", "active", "activeInHierarchy", "tag", "layer",
//   "position" (world), "rotation" (world, x y z w), "scale" (local), "components"}]
nlohmann::json dumpScenes(const Engine& engine);
}  // namespace bookar
