#pragma once
// Jupiter with its four moons: before the first frame the bodies get their
// textures; each frame every moon orbits the planet at `rotation` times its
// own speed (degrees per second), Io, Europa, Ganymede, then Callisto.
#include "platform/core/component.h"
#include "platform/render/texture.h"

namespace bookar {

class rotatorJupiterSingle : public Component {
public:
    static void describe(TypeBuilder<rotatorJupiterSingle>& type);
    Ref<GameObject> Planet;
    Ref<GameObject> Io, Europa, Ganymede, Callysto;
    TexturePtr jupiterTexture, jupiterCallistoTexture, jupiterGanymedeTexture, jupiterEuropaTexture, jupiterIoTexture;
    float rotation = 0;
    float IoSpeed = 0, EuropaSpeed = 0, GanymedeSpeed = 0, CallystoSpeed = 0;

    void onStart() override;
    void onFrame() override;
};

}  // namespace bookar
