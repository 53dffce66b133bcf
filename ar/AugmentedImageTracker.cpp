/*
 * Moves the content root to the pose of a tracked page. onCreate settles the camera and the
 * content, onStart subscribes to the page, and each report runs place until onDestroy
 * unsubscribes. In the editor the content is put at a fallback position once instead, without a
 * subscription.
 */
#include "ar/AugmentedImageTracker.h"

#include "platform/core/engine.h"

#include "ar/MarkerAnchor.h"

namespace bookar {

void AugmentedImageTracker::describe(TypeBuilder<AugmentedImageTracker>& type) {
    type.name("AugmentedImageTracker")
        .field("character", &AugmentedImageTracker::character)
        .field("markerName", &AugmentedImageTracker::markerName);
}

void AugmentedImageTracker::onCreate() {
    ARCamera_ = mainCamera(engine().world);
    // A character that is already set wins over the search.
    if (!character)
        if (auto* anchor = engine().world.findObjectOfType<MarkerAnchor>()) character = &anchor->gameObject();
}

void AugmentedImageTracker::onStart() {
    if (engine().app.editor) {
        anchorCharacter();
        character->transform.setPosition(fallbackPosition(*ARCamera_));
        character->transform.setRotation(identityRotation());
        return;
    }
    subscribeToPage(*this, *ARCamera_, m_TrackedImageManager_, markerName,
                    [this](const ARTrackedImage& image) { place(image); });
}

void AugmentedImageTracker::onDestroy() { unsubscribeFrom(m_TrackedImageManager_, *this); }

void AugmentedImageTracker::anchorCharacter() {
    Ref<MarkerAnchor> anchor = character->getComponentInChildren<MarkerAnchor>();
    anchor->anchor = character;
}

void AugmentedImageTracker::place(const ARTrackedImage& image) {
    // Repeated on each report because MarkerAnchor's own onStart points its anchor back at its own
    // object.
    anchorCharacter();
    character->transform.setPosition(image.transform().position());
    character->transform.setRotation(image.transform().rotation());
}

}  // namespace bookar
