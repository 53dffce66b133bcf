#pragma once
// The camera frame whose pages the AR framework reports this frame, as plain
// pixels for whoever draws it (the AR background): rows top to bottom, three
// bytes per pixel in the order red, green, blue.
#include <cstdint>
#include <vector>

#include "platform/ar/camera_lens.h"

namespace bookar {

struct CameraImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3 bytes
    int64_t frame = -1;        // the source's frame number, from 0; -1 before the first
    CameraIntrinsics lens;     // how that frame maps the world to its pixels; all 0 when unknown
};

}  // namespace bookar
