#pragma once
// The page scene loader that also keeps the screen from dimming or locking,
// from its start until another component changes the setting.
#include "ar/AugmentedImageSceneLoaderOriginal.h"

namespace bookar {

class AugmentedImageSceneLoaderNoSleep : public AugmentedImageSceneLoaderOriginal {
public:
    static void describe(TypeBuilder<AugmentedImageSceneLoaderNoSleep>& type);
    void onStart() override;
};

}  // namespace bookar
