#pragma once
// Materials: how a renderer colours its surface. A material field in a scene
// is a record, e.g. {"name": "Sun", "mainTexture": "Textures/Solar/sun"};
// each such record is a material of its own, shared by whatever code hands it on.
#include <memory>
#include <string>

#include "platform/base/fields.h"
#include "platform/base/math.h"
#include "platform/render/texture.h"

namespace bookar {

struct Material {
    std::string name;
    Color color{1, 1, 1, 1};
    TexturePtr mainTexture;
    bool lit = true;           // shaded by the lights, else shown in its own colours
    bool transparent = false;  // blended by its alpha (colour × texture × vertex colour), drawn after the opaque
    static void describe(RecordBuilder<Material>& record);
};

// A material field: a material record, or null for none.
using MaterialPtr = std::shared_ptr<Material>;

}  // namespace bookar
