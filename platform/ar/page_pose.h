#pragma once
// A page's pose in session space from its four corners in a camera frame:
// the camera sits at the origin looking along +Z with +Y up (left-handed), and
// the page's own axes are +X along its width, +Y out of its printed side and
// +Z towards its top edge, so content set on the page stands on it.
#include <array>

#include <opencv2/core.hpp>

#include "platform/ar/camera_lens.h"
#include "platform/base/rotation.h"

namespace bookar {

struct PagePose {
    Vec3 position{0, 0, 0};  // the page's centre, metres
    Quat rotation = identityRotation();
};

// Corners top left, top right, bottom right, bottom left; the page is
// `width` by `height` metres.
PagePose poseFromCorners(const std::array<cv::Point2f, 4>& corners, float width, float height,
                         const CameraIntrinsics& camera);

// The pixels of those corners for a page at `pose`, which is how a frame of
// a clip is drawn.
std::array<cv::Point2f, 4> cornersFromPose(const PagePose& pose, float width, float height,
                                           const CameraIntrinsics& camera);

}  // namespace bookar
