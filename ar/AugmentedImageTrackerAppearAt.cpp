/*
 * Makes the content appear on a page by moving the AR session origin. onStart subscribes to the
 * page and hides the renderers; the first fully tracked report shows them. In the editor the
 * content is visible at once at a fallback position, and no subscription is made.
 */
#include "ar/AugmentedImageTrackerAppearAt.h"

#include "platform/core/engine.h"

#include "platform/render/renderer.h"

namespace bookar {

void AugmentedImageTrackerAppearAt::describe(TypeBuilder<AugmentedImageTrackerAppearAt>& type) {
    type.name("AugmentedImageTrackerAppearAt")
        .field("markerName", &AugmentedImageTrackerAppearAt::markerName)
        .field("scaleMultiplier", &AugmentedImageTrackerAppearAt::scaleMultiplier);
}

void AugmentedImageTrackerAppearAt::onCreate() {
    sessionOrigin_ = engine().world.findObjectOfType<ARSessionOrigin>();
}

void AugmentedImageTrackerAppearAt::onStart() {
    Ref<Camera> camera = mainCamera(engine().world);
    if (engine().app.editor) {
        setRenderersEnabled(gameObject(), true);
        sessionOrigin_->makeContentAppearAt(transform(), fallbackPosition(*camera), identityRotation());
        return;
    }
    subscribeToPage(*this, *camera, m_TrackedImageManager_, markerName,
                    [this](const ARTrackedImage& image) { place(image); });
    setRenderersEnabled(gameObject(), false);
}

void AugmentedImageTrackerAppearAt::onDestroy() { unsubscribeFrom(m_TrackedImageManager_, *this); }

void AugmentedImageTrackerAppearAt::place(const ARTrackedImage& image) {
    // tracked_ is never cleared, so the content stays visible when tracking later drops.
    if (!tracked_ && image.trackingState == TrackingState::Tracking) {
        setRenderersEnabled(gameObject(), true);
        tracked_ = true;
    }
    // Runs for every report, even while the content is still hidden, so the rig is already aligned
    // when the renderers come on.
    showOnPage(*sessionOrigin_, transform(), image);
    sessionOrigin_->transform().localScale = Vec3(scaleMultiplier);
}

}  // namespace bookar
