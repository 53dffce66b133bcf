#pragma once
// A marker at the centre of the view: before the first frame it moves to the
// point at the screen's centre on the camera's near plane; each frame it
// logs on which side of that camera's view it is.
#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/render/camera.h"

namespace bookar {

class lockToCamera : public Component {
public:
    static void describe(TypeBuilder<lockToCamera>& type);
    Ref<Camera> camera;
    void onStart() override;
    void onFrame() override;
    // Where the object was in the camera's viewport (0 to 1 across) this frame.
    Vec3 viewPos() const { return viewPos_; }

private:
    Vec3 viewPos_{0, 0, 0};
};

}  // namespace bookar
