/*
 * Hands the component classes of the AR subsystem to the registry, one add call per class. A new
 * component needs both its header included above and a line in this function.
 */
#include "ar/ar_components.h"

#include "platform/core/registry.h"

#include "ar/AndroidRepositioning.h"
#include "ar/AugmentedImageSceneLoaderNoSleep.h"
#include "ar/AugmentedImageSceneLoaderOriginal.h"
#include "ar/AugmentedImageTracker.h"
#include "ar/AugmentedImageTrackerAppearAt.h"
#include "ar/AugmentedImageTrackerBattle.h"
#include "ar/CameraFacingBillboard.h"
#include "ar/LightEstimation.h"
#include "ar/MarkerAnchor.h"
#include "ar/PageGravity.h"
#include "ar/ResetCamera.h"
#include "ar/TrueParallax.h"
#include "ar/flickeringLight.h"
#include "ar/lockToCamera.h"

namespace bookar {

void registerArComponents(Registry& registry) {
    registry.add<AugmentedImageTracker>();
    registry.add<AugmentedImageTrackerAppearAt>();
    registry.add<AugmentedImageTrackerBattle>();
    registry.add<MarkerAnchor>();
    registry.add<AugmentedImageSceneLoaderOriginal>();
    // Has an entry of its own beside its base class, because each call names exactly one type.
    registry.add<AugmentedImageSceneLoaderNoSleep>();
    registry.add<ResetCamera>();
    registry.add<lockToCamera>();
    registry.add<AndroidRepositioning>();
    registry.add<LightEstimation>();
    registry.add<CameraFacingBillboard>();
    registry.add<TrueParallax>();
    registry.add<PageGravity>();
    registry.add<flickeringLight>();
}

}  // namespace bookar
