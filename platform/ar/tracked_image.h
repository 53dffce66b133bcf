#pragma once
// A page the AR framework tracks: the reference image it was recognised as,
// how well it is tracked, and its pose, which is the pose of its object. The
// framework keeps these objects under the session origin, so that moving or
// scaling the rig moves the images with it, as it moves the camera.
#include <array>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace bookar {

// None: not tracked now; Limited: seen, but its pose is not reliable;
// Tracking: fully tracked.
enum class TrackingState { None, Limited, Tracking };

template <>
struct EnumNames<TrackingState> {
    static constexpr std::array names{"None", "Limited", "Tracking"};
};

class ARTrackedImage : public Component {
public:
    static void describe(TypeBuilder<ARTrackedImage>& type);
    std::string referenceImageName;
    TrackingState trackingState = TrackingState::None;
};

// What changed in one frame. Each list is in the order the device reports
// its images; the images of the removed list are destroyed at the end of
// the frame.
struct ARTrackedImagesChangedEventArgs {
    std::vector<ARTrackedImage*> added, updated, removed;
};

}  // namespace bookar
