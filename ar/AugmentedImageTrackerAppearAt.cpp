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
    sessionOrigin = engine().world.findObjectOfType<ARSessionOrigin>();
}

void AugmentedImageTrackerAppearAt::onStart() {
    Ref<Camera> camera = mainCamera(engine().world);
    if (engine().app.editor) {
        setRenderersEnabled(gameObject(), true);
        sessionOrigin->makeContentAppearAt(transform(), fallbackPosition(*camera), identityRotation());
        return;
    }
    subscribeToPage(*this, *camera, m_TrackedImageManager, markerName,
                    [this](const ARTrackedImage& image) { place(image); });
    setRenderersEnabled(gameObject(), false);
}

void AugmentedImageTrackerAppearAt::onDestroy() { unsubscribeFrom(m_TrackedImageManager, *this); }

void AugmentedImageTrackerAppearAt::place(const ARTrackedImage& image) {
    if (!tracked && image.trackingState == TrackingState::Tracking) {
        setRenderersEnabled(gameObject(), true);
        tracked = true;
    }
    showOnPage(*sessionOrigin, transform(), image);
    sessionOrigin->transform().localScale = Vec3(scaleMultiplier);
}

}  // namespace bookar
