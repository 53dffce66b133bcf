#pragma once
// Shows a camera's off-screen image in the UI texture widget on its own
// object, so that a second camera's view appears inside the interface.
#include "platform/core/component.h"
#include "platform/render/camera.h"
#include "platform/ui/texture_widget.h"

namespace bookar {

class GrabRenderTexture : public Component {
public:
    static void describe(TypeBuilder<GrabRenderTexture>& type);
    Ref<Camera> InsectCamera;

    void onCreate() override;
    void onStart() override;

private:
    RenderTexturePtr currentRT_;
    Ref<TextureWidget> currentUITexture_;
};

}  // namespace bookar
