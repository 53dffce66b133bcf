#pragma once
// A UI texture widget: shows a whole texture (a picture or a render
// texture) at a size in pixels, centred on its object.
#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/render/texture.h"

namespace bookar {

class TextureWidget : public Component {
public:
    static void describe(TypeBuilder<TextureWidget>& type);
    TexturePtr mainTexture;  // nothing is shown without one
    Vec2 size{100, 100};
    Color color{1, 1, 1, 1};
};

}  // namespace bookar
