#pragma once
// Makes the camera on its object draw into an off-screen image of the
// screen's size (16-bit depth, 8-bit ARGB colour) instead of onto the
// screen; a target the camera had before is released and replaced.
#include "platform/core/component.h"
#include "platform/render/camera.h"

namespace bookar {

class CreateRenderTexture : public Component {
public:
    static void describe(TypeBuilder<CreateRenderTexture>& type);
    void onCreate() override;

private:
    Ref<Camera> InsectCamera;
};

}  // namespace bookar
