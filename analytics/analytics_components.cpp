/*
 * Enters the recorder that gathers the usage totals and the controller that uploads them into the
 * given registry.
 */
#include "analytics/analytics_components.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"

#include "analytics/DMController.h"
#include "analytics/DataMiningRecorder.h"

namespace bookar {

void registerAnalyticsComponents(Registry& registry) {
    registry.add<DataMiningRecorder>();
    registry.add<DMController>();
}

}  // namespace bookar
