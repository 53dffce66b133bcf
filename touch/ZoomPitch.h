#pragma once
// Pinch zoom: while exactly two fingers are down, the change in their
// distance since the last frame grows (fingers opening) or shrinks (closing)
// the model's local scale by `factor` per pixel on every axis, per frame and
// not scaled by the frame time. The bounds are tested against the length of
// the local scale vector before the step, which is never clipped: one frame
// may take the scale past a bound, and the next step that way is refused.
#include "platform/core/component.h"

namespace bookar {

class ZoomPitch : public Component {
public:
    static void describe(TypeBuilder<ZoomPitch>& type);

    float minScale = 0;
    float maxScale = 0;
    float factor = 0;
    float magnitude = 0;  // read-out: the local scale vector's length, each frame

    void onFrame() override;
};

}  // namespace bookar
