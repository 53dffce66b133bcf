#pragma once
// Smooths an object into the pose of its anchor: the position eases in by
// 2 x the frame duration per frame, the rotation by 45 x, each factor at
// most 1, so below 45 frames per second the rotation snaps, below 2 the
// position too.
#include "platform/core/component.h"

namespace bookar {

class MarkerAnchor : public Component {
public:
    static void describe(TypeBuilder<MarkerAnchor>& type);
    Ref<GameObject> anchor;     // whose transform is followed; its own until a tracker sets it
    bool lockToAnchor = false;  // follow the anchor's rotation only
    bool lockToWorldY = false;  // follow only the anchor's heading about the world vertical
    void onStart() override;
    void onFrame() override;
};

}  // namespace bookar
