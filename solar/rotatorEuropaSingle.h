#pragma once
// The Europa scene's body: before the first frame it gets its texture.
#include "platform/core/component.h"
#include "platform/render/texture.h"

namespace bookar {

class rotatorEuropaSingle : public Component {
public:
    static void describe(TypeBuilder<rotatorEuropaSingle>& type);
    Ref<GameObject> Planet;
    TexturePtr jupiterEuropaTexture;
    void onStart() override;
};

}  // namespace bookar
