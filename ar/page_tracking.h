#pragma once
// What the page trackers and the page scene loader share: reaching the
// tracked-image manager of the AR camera's rig, and the fixed pose that
// development mode puts content at.
#include <string_view>

#include "platform/ar/tracked_image_manager.h"
#include "platform/render/camera.h"
#include "platform/math.h"

namespace bookar {

// Subscribes `handler`, belonging to `listener`, to the manager nearest to
// the camera's object (the object itself first, then its ancestors) and keeps that manager in `manager`; a missing manager is a
// missing reference.
void subscribeToNearest(Component& listener, const Camera& camera, Ref<ARTrackedImageManager>& manager,
                        AREvent<ARTrackedImagesChangedEventArgs>::Handler handler);
// Undoes that, if the manager is still there.
void unsubscribeFrom(const Ref<ARTrackedImageManager>& manager, Component& listener);

// The first child of a transform; a missing one is a missing reference.
Transform& firstChild(const Transform& parent);

// One unit in front of the camera and one unit below it.
Vec3 fallbackPosition(const Camera& camera);

// Calls `place` for each image of the added list, then of the updated list,
// in list order, whose reference image name is exactly `markerName`.
template <class Place>
void forEachImageOfPage(const ARTrackedImagesChangedEventArgs& changes, std::string_view markerName, Place&& place) {
    for (const auto* list : {&changes.added, &changes.updated})
        for (ARTrackedImage* image : *list)
            if (image->referenceImageName == markerName) place(*image);
}

}  // namespace bookar
