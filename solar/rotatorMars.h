#pragma once
// Mars with its two moons: before the first frame the planet gets its
// texture; each frame Deimos, then Phobos orbit it at `rotation` times their
// own speeds (degrees per second).
#include "platform/core/component.h"
#include "platform/render/texture.h"

namespace bookar {

class rotatorMars : public Component {
public:
    static void describe(TypeBuilder<rotatorMars>& type);
    Ref<GameObject> Planet;
    TexturePtr marsTexture;
    Ref<GameObject> Demios, Phobos;
    float rotation = 0;
    float DemiosSpeed = 0, PhobosSpeed = 0;

    void onStart() override;
    void onFrame() override;
};

}  // namespace bookar
