/*
 * Redirects a camera into a freshly made texture during creation, early enough for
 * GrabRenderTexture to pick the new target up in its start step.
 */
#include "share/CreateRenderTexture.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace bookar {

void CreateRenderTexture::describe(TypeBuilder<CreateRenderTexture>& type) { type.name("CreateRenderTexture"); }

void CreateRenderTexture::onCreate() {
    InsectCamera = getComponent<Camera>();
    Camera& camera = *InsectCamera;
    // A camera without a target yet has nothing to release.
    if (camera.targetTexture) camera.targetTexture->release();
    const Screen& screen = engine().app.screen;
    camera.targetTexture = std::make_shared<RenderTexture>(screen.width, screen.height, 16, RenderTextureFormat::ARGB32);
}

}  // namespace bookar
