/*
 * Looks up the body's renderer, throws if there is none, and otherwise sets the texture on its
 * material.
 */
#include "solar/main_texture.h"

#include "platform/core/game_object.h"
#include "platform/render/renderer.h"

namespace bookar {

void setMainTexture(const Ref<GameObject>& body, const TexturePtr& texture) {
    Renderer* renderer = body->getComponent<Renderer>();
    if (!renderer) throwMissingReference("renderer");
    renderer->material().mainTexture = texture;
}

}  // namespace bookar
