#pragma once
// Gives a body's own renderer material (a copy for that renderer alone) a
// main texture. A body without a renderer is a missing reference.
#include "platform/base/ref.h"
#include "platform/render/texture.h"

namespace bookar {

class GameObject;

void setMainTexture(const Ref<GameObject>& body, const TexturePtr& texture);

}  // namespace bookar
