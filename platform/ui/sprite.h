#pragma once
// A UI sprite: shows one named picture of an atlas at a size in pixels.
#include <memory>
#include <string>

#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/ui/atlas.h"

namespace bookar {

class Sprite : public Component {
public:
    static void describe(TypeBuilder<Sprite>& type);

    std::shared_ptr<const Atlas> atlas;
    std::string spriteName;  // the picture shown
    Vec2 size{100, 100};     // width and height in pixels

    // The picture named by spriteName in the atlas drawn from (the atlas's
    // replacement when it has one); nullptr when that atlas has none.
    const AtlasPicture* picture() const;
    // Resizes the sprite to its picture's native size in widget units, and a
    // box collider on its object across and up to the same. A sprite without an
    // atlas or naming a picture its atlas lacks logs an error and keeps its size.
    void makePixelPerfect();
};

}  // namespace bookar
