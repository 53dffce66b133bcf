#include "ar/page_tracking.h"

#include "platform/game_object.h"

namespace bookar {

void subscribeToNearest(Component& listener, const Camera& camera, Ref<ARTrackedImageManager>& manager,
                        AREvent<ARTrackedImagesChangedEventArgs>::Handler handler) {
    manager = camera.gameObject().getComponentInParent<ARTrackedImageManager>();
    manager->trackedImagesChanged.subscribe(listener, std::move(handler));
}

void unsubscribeFrom(const Ref<ARTrackedImageManager>& manager, Component& listener) {
    if (ARTrackedImageManager* m = manager.get()) m->trackedImagesChanged.unsubscribe(listener);
}

Transform& firstChild(const Transform& parent) {
    Ref<GameObject> child = parent.childCount() ? &parent.child(0).gameObject() : nullptr;
    return child->transform;
}

Vec3 fallbackPosition(const Camera& camera) {
    const Transform& t = camera.transform();
    return t.position() + glm::normalize(t.forward()) + Vec3(0, -1, 0);
}

}  // namespace bookar
