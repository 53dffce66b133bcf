#pragma once
// The root of the AR camera rig: the AR camera and the tracked images sit
// below it. Its local scale scales the whole rig, so content outside the rig
// looks that much smaller.
#include "platform/base/math.h"
#include "platform/core/component.h"

namespace bookar {

class ARSessionOrigin : public Component {
public:
    static void describe(TypeBuilder<ARSessionOrigin>& type);

    // Moves and turns the origin, with everything below it, so that
    // `content` (outside the rig) is seen at `position` and `rotation` as
    // those are seen now. The content itself does not move.
    void makeContentAppearAt(Transform& content, Vec3 position, Quat rotation);
};

}  // namespace bookar
