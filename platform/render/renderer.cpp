/*
 * A renderer draws with the shared material until code asks for a private one. The copy is kept
 * together with the material it came from, and is used only while that is still the shared one.
 */
#include "platform/render/renderer.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

#include "platform/core/game_object.h"

namespace bookar {

void Renderer::describe(TypeBuilder<Renderer>& type) {
    type.name("Renderer").field("mesh", &Renderer::mesh).field("material", &Renderer::sharedMaterial);
}

Material& Renderer::material() {
    if (!sharedMaterial) throwMissingReference("material");
    // Holding the source pointer keeps the old material alive, so a new one cannot reuse its
    // address and pass for it.
    if (!instance_ || instanceSource_ != sharedMaterial) {
        instance_ = std::make_shared<Material>(*sharedMaterial);
        instanceSource_ = sharedMaterial;
    }
    return *instance_;
}

const Material* Renderer::drawnMaterial() const {
    if (instance_ && instanceSource_ == sharedMaterial) return instance_.get();
    return sharedMaterial.get();
}

void setRenderersEnabled(GameObject& root, bool enabled) {
    for (Renderer* renderer : root.getComponentsInChildren<Renderer>(true)) renderer->setEnabled(enabled);
}

}  // namespace bookar
