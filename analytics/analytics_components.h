/*
 * Declares the single call that registers the analytics component types.
 */
#pragma once

namespace bookar {

class Registry;

void registerAnalyticsComponents(Registry& registry);

}  // namespace bookar
