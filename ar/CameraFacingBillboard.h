#pragma once
// A billboard: each frame the object's face turns parallel to the camera's
// view plane (its forward along the camera's backward direction, its up
// along the camera's up), whatever their distance.
#include "platform/core/component.h"
#include "platform/render/camera.h"

namespace bookar {

class CameraFacingBillboard : public Component {
public:
    static void describe(TypeBuilder<CameraFacingBillboard>& type);
    Ref<Camera> m_Camera;
    void onFrame() override;
};

}  // namespace bookar
