#pragma once
// What the page trackers and the page scene loader share: reaching the
// tracked-image manager of the AR camera's rig, following the images of one
// page, showing content on a page by moving the rig, and the fixed pose that
// development mode puts content at.
#include <string>

#include "platform/ar/session_origin.h"
#include "platform/ar/tracked_image_manager.h"
#include "platform/base/math.h"
#include "platform/render/camera.h"

namespace bookar {

// Subscribes `handler`, belonging to `listener`, to the manager nearest to
// the camera's object (the object itself first, then its ancestors) and
// keeps that manager in `manager`; a missing manager is a missing reference.
void subscribeToNearest(Component& listener, const Camera& camera, Ref<ARTrackedImageManager>& manager,
                        AREvent<ARTrackedImagesChangedEventArgs>::Handler handler);
// Undoes that, if the manager is still there.
void unsubscribeFrom(const Ref<ARTrackedImageManager>& manager, Component& listener);

// Subscribes as above and calls `place` for each image of the added list,
// then of the updated list, in list order, whose reference image name is
// exactly `markerName` (a field of `listener`, read at each event).
template <class Place>
void subscribeToPage(Component& listener, const Camera& camera, Ref<ARTrackedImageManager>& manager,
                     const std::string& markerName, Place place) {
    subscribeToNearest(listener, camera, manager, [&markerName, place](const ARTrackedImagesChangedEventArgs& changes) {
        for (const auto* list : {&changes.added, &changes.updated})
            for (ARTrackedImage* image : *list)
                if (image->referenceImageName == markerName) place(*image);
    });
}

// Moves the rig so that `content` is seen at the image's position, upright,
// and turns content's first child (a missing one is a missing reference) to
// the image's rotation.
void showOnPage(ARSessionOrigin& origin, Transform& content, const ARTrackedImage& image);

// One unit in front of the camera and one unit below it.
Vec3 fallbackPosition(const Camera& camera);

}  // namespace bookar
