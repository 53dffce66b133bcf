#pragma once
// The state of the open scenes as JSON: one entry per object, depth first.
#include <nlohmann/json.hpp>

namespace bookar {
class Engine;
// [{"scene", "path", "active", "activeInHierarchy", "tag", "layer",
//   "position" (world), "rotation" (world, x y z w), "scale" (local),
//   "components" (type names), "fields" (one record per component, in the
//   same order: its author-set fields' current values, as a scene writes them)}]
// Floats are the shortest numbers that read back to the same 32-bit float.
nlohmann::json dumpScenes(const Engine& engine);
}  // namespace bookar
