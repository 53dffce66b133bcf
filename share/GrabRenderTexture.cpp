#include "share/GrabRenderTexture.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace bookar {

void GrabRenderTexture::describe(TypeBuilder<GrabRenderTexture>& type) {
    type.name("GrabRenderTexture").field("InsectCamera", &GrabRenderTexture::InsectCamera);
}

void GrabRenderTexture::onCreate() { currentUITexture_ = getComponent<TextureWidget>(); }

// Every object of the scene was created before this runs, so a render
// texture made by CreateRenderTexture in the same scene is there.
void GrabRenderTexture::onStart() {
    currentRT_ = InsectCamera->targetTexture;
    currentUITexture_->mainTexture = currentRT_;
}

}  // namespace bookar
