/*
 * Works out which centred part of a camera frame covers a view of another shape, and from that
 * part's height and the lens the matching vertical field of view.
 */
#include "platform/ar/camera_crop.h"

#include <cmath>
#include <numbers>

namespace bookar {

Vec4 filledPart(int frameWidth, int frameHeight, float viewAspect) {
    if (frameWidth <= 0 || frameHeight <= 0 || !(viewAspect > 0)) return {0, 0, 1, 1};
    const float frameAspect = static_cast<float>(frameWidth) / static_cast<float>(frameHeight);
    if (frameAspect > viewAspect) {  // wider than the view: the sides go
        const float width = viewAspect / frameAspect;
        return {(1 - width) / 2, 0, width, 1};
    }
    const float height = frameAspect / viewAspect;  // taller: the top and bottom go
    // A 640x480 frame in a 16:9 view keeps 1.333 / 1.778 = 0.75 of its height, giving {0, 0.125,
    // 1, 0.75}.
    return {0, (1 - height) / 2, 1, height};
}

std::optional<float> filledFieldOfView(const CameraImage& image, float viewAspect) {
    if (!(image.lens.fy > 0) || image.height <= 0) return std::nullopt;
    const Vec4 part = filledPart(image.width, image.height, viewAspect);
    const double halfHeight = part.w * static_cast<float>(image.height) / 2;
    return static_cast<float>(2 * std::atan(halfHeight / image.lens.fy) * 180 / std::numbers::pi);
}

}  // namespace bookar
