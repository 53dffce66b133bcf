#pragma once
// What draws an object. While a renderer is disabled its object is not drawn.
#include "platform/component.h"
#include "platform/registry.h"

namespace bookar {

class GameObject;

class Renderer : public Component {
public:
    static void describe(TypeBuilder<Renderer>& type);
};

// Enables or disables every renderer of `root` and its descendants,
// inactive ones included, so content hidden this way stays hidden when its
// objects are activated later.
void setRenderersEnabled(GameObject& root, bool enabled);

}  // namespace bookar
