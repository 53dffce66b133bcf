/*
 * Runs the base loader's start, which subscribes to the page tracking, and then switches the sleep
 * timeout off; leaving out the base call would stop page loading.
 */
#include "ar/AugmentedImageSceneLoaderNoSleep.h"

#include "platform/core/engine.h"

namespace bookar {

void AugmentedImageSceneLoaderNoSleep::describe(TypeBuilder<AugmentedImageSceneLoaderNoSleep>& type) {
    type.name("AugmentedImageSceneLoaderNoSleep");
}

void AugmentedImageSceneLoaderNoSleep::onStart() {
    AugmentedImageSceneLoaderOriginal::onStart();
    engine().app.sleepTimeout = SleepTimeout::NeverSleep;
}

}  // namespace bookar
