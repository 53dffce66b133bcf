#pragma once
// What draws an object. While a renderer is disabled its object is not drawn.
//
// A renderer draws with a material that it may share with other renderers
// (`sharedMaterial`, author-set as "material"). `material()` gives the
// renderer a copy of its own, so a change to it shows on this renderer only.
#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace bookar {

class GameObject;

class Renderer : public Component {
public:
    static void describe(TypeBuilder<Renderer>& type);

    MeshPtr mesh;  // what is drawn; without one, the object's mesh filter's, if any
    MaterialPtr sharedMaterial;

    // This renderer's own copy of the shared material, made on first use and
    // made again when the shared material was replaced since. Throws the
    // missing-reference error when the renderer has no material.
    Material& material();
    // What it draws with: its own copy while that is current, else the
    // shared material; nullptr when it has none.
    const Material* drawnMaterial() const;

private:
    MaterialPtr instance_;
    MaterialPtr instanceSource_;  // the shared material the copy was made from
};

// Enables or disables every renderer of `root` and its descendants,
// inactive ones included, so content hidden this way stays hidden when its
// objects are activated later.
void setRenderersEnabled(GameObject& root, bool enabled);

}  // namespace bookar
