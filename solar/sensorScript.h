#pragma once
// The zoom gate: each frame the pinch zoom (ZoomPitch) of `mainArObject` is
// on exactly while this object's renderer is. Inside page content, whose
// renderers stay off until the page is first tracked, zooming then works
// only from that moment.
#include "platform/core/component.h"

namespace bookar {

class sensorScript : public Component {
public:
    static void describe(TypeBuilder<sensorScript>& type);
    Ref<GameObject> mainArObject;
    void onFrame() override;
};

}  // namespace bookar
