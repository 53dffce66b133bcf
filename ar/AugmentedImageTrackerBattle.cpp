/*
 * Aligns the AR session origin so that this object appears on its page. The origin is looked up in
 * onCreate, before onStart needs it, and each page report then runs place. In the editor one
 * alignment to a fallback position replaces the subscription.
 */
#include "ar/AugmentedImageTrackerBattle.h"

#include "platform/core/engine.h"

namespace bookar {

void AugmentedImageTrackerBattle::describe(TypeBuilder<AugmentedImageTrackerBattle>& type) {
    type.name("AugmentedImageTrackerBattle").field("markerName", &AugmentedImageTrackerBattle::markerName);
}

void AugmentedImageTrackerBattle::onCreate() { sessionOrigin_ = engine().world.findObjectOfType<ARSessionOrigin>(); }

void AugmentedImageTrackerBattle::onStart() {
    Ref<Camera> camera = mainCamera(engine().world);
    if (engine().app.editor) {
        sessionOrigin_->makeContentAppearAt(transform(), fallbackPosition(*camera), identityRotation());
        return;
    }
    subscribeToPage(*this, *camera, m_TrackedImageManager_, markerName,
                    [this](const ARTrackedImage& image) { place(image); });
}

void AugmentedImageTrackerBattle::onDestroy() { unsubscribeFrom(m_TrackedImageManager_, *this); }

// The tracking state is not checked here; each report is passed on to showOnPage.
void AugmentedImageTrackerBattle::place(const ARTrackedImage& image) {
    showOnPage(*sessionOrigin_, transform(), image);
}

}  // namespace bookar
