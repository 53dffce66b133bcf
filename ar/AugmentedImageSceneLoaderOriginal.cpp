#include "ar/AugmentedImageSceneLoaderOriginal.h"

#include "platform/core/engine.h"
#include "platform/services/dialogs.h"

namespace bookar {

void AugmentedImageSceneLoaderOriginal::describe(TypeBuilder<AugmentedImageSceneLoaderOriginal>& type) {
    type.name("AugmentedImageSceneLoaderOriginal");
}

void AugmentedImageSceneLoaderOriginal::onCreate() { ARCamera_ = mainCamera(engine().world); }

void AugmentedImageSceneLoaderOriginal::onStart() {
    sceneName_ = engine().scenes.activeName();
    subscribeToNearest(*this, *ARCamera_, m_TrackedImageManager_,
                       [this](const ARTrackedImagesChangedEventArgs& changes) { loadFirstTrackedPage(changes); });
}

void AugmentedImageSceneLoaderOriginal::onDestroy() { unsubscribeFrom(m_TrackedImageManager_, *this); }

void AugmentedImageSceneLoaderOriginal::loadFirstTrackedPage(const ARTrackedImagesChangedEventArgs& changes) {
    // With two pages in view (a spread), the scenes of both would open each
    // other forever: the open scene stays while its own page is fully
    // tracked, and another page takes over only once it is not.
    if (ownPageTracked(changes)) return;
    for (ARTrackedImage* image : changes.updated) {
        if (image->referenceImageName == sceneName_ || isLoading_) continue;
        if (image->trackingState != TrackingState::Tracking) continue;
        isLoading_ = true;
        engine().dialogs().showProgress("", "");
        // A page without a scene of its name is an inconsistent library: the
        // load is refused with an error line, and the dialog must not stay up
        // over a scene that goes on.
        if (!engine().scenes.loadInBackground(image->referenceImageName)) engine().dialogs().hideProgress();
    }
}

bool AugmentedImageSceneLoaderOriginal::ownPageTracked(const ARTrackedImagesChangedEventArgs& changes) const {
    for (const auto* list : {&changes.added, &changes.updated})
        for (const ARTrackedImage* image : *list)
            if (image->referenceImageName == sceneName_ && image->trackingState == TrackingState::Tracking) return true;
    return false;
}

}  // namespace bookar
