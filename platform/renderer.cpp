/*
 * Names the component type, which has no fields, and sets one enabled state across an object's
 * renderers.
 */
#include "platform/renderer.h"

#include "platform/game_object.h"

namespace bookar {

void Renderer::describe(TypeBuilder<Renderer>& type) { type.name("Renderer"); }

void setRenderersEnabled(GameObject& root, bool enabled) {
    for (Renderer* renderer : root.getComponentsInChildren<Renderer>(true)) renderer->setEnabled(enabled);
}

}  // namespace bookar
