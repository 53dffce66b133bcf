/*
 * Registers the tracked page component under its type name, with its image name and tracking state
 * as named fields.
 */
#include "platform/ar/tracked_image.h"
#include "platform/core/registry.h"

#include "platform/core/engine.h"

namespace bookar {

void ARTrackedImage::describe(TypeBuilder<ARTrackedImage>& type) {
    type.name("ARTrackedImage")
        .field("referenceImageName", &ARTrackedImage::referenceImageName)
        .field("trackingState", &ARTrackedImage::trackingState);
}

}  // namespace bookar
