/*
 * Adds the AR session origin, the two managers and the tracked image as component types to the
 * registry the caller passes in.
 */
#include "platform/ar/ar_framework_components.h"

#include "platform/ar/ar_camera_manager.h"
#include "platform/ar/session_origin.h"
#include "platform/ar/tracked_image.h"
#include "platform/ar/tracked_image_manager.h"

namespace bookar {

void registerARFrameworkComponents(Registry& registry) {
    registry.add<ARSessionOrigin>();
    registry.add<ARTrackedImageManager>();
    registry.add<ARTrackedImage>();
    registry.add<ARCameraManager>();
}

}  // namespace bookar
