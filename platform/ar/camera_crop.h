#pragma once
// How phone AR shows the camera's frame: over the whole view at the frame's
// own aspect, scaled until it covers the view and the overflow cut off
// equally on both sides (a 4:3 frame on a 16:9 screen loses a strip at the
// top and the bottom). The AR camera then sees under the field of view of
// the part in view, so content stays on the pages the frame shows.
#include <optional>

#include "platform/ar/camera_image.h"
#include "platform/base/math.h"

namespace bookar {

// The part of a frame in view, as texture coordinates: left, top, width and
// height, each 0 ... 1.
Vec4 filledPart(int frameWidth, int frameHeight, float viewAspect);

// The vertical field of view, in degrees, that shows what the frame's part
// in view shows; none for a frame without a known lens.
std::optional<float> filledFieldOfView(const CameraImage& image, float viewAspect);

}  // namespace bookar
