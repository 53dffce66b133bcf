/*
 * Connects a listener to the tracked images of the camera's rig and places content on them. The
 * manager found on subscribing is stored in the caller's reference, and that same reference must
 * be handed back to unsubscribe.
 */
#include "ar/page_tracking.h"

#include "platform/core/game_object.h"

namespace bookar {

void subscribeToNearest(Component& listener, const Camera& camera, Ref<ARTrackedImageManager>& manager,
                        AREvent<ARTrackedImagesChangedEventArgs>::Handler handler) {
    manager = camera.gameObject().getComponentInParent<ARTrackedImageManager>();
    manager->trackedImagesChanged.subscribe(listener, std::move(handler));
}

void unsubscribeFrom(const Ref<ARTrackedImageManager>& manager, Component& listener) {
    if (ARTrackedImageManager* m = manager.get()) m->trackedImagesChanged.unsubscribe(listener);
}

void showOnPage(ARSessionOrigin& origin, Transform& content, const ARTrackedImage& image) {
    origin.makeContentAppearAt(content, image.transform().position(), identityRotation());
    if (!content.childCount()) throwMissingReference("object");
    content.child(0).setRotation(image.transform().rotation());
}

Vec3 fallbackPosition(const Camera& camera) {
    const Transform& t = camera.transform();
    // The drop is along the world's y axis, so a tilted camera still gets a point lowered straight
    // down.
    return t.position() + glm::normalize(t.forward()) + Vec3(0, -1, 0);
}

}  // namespace bookar
