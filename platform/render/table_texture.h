#pragma once
// The desk the pages lie on, drawn behind them when the device has no camera
// picture: a calm wood grain in the table's colour, made once, so that a
// frame shows a surface rather than a flat fill.
#include "platform/render/texture.h"

namespace bookar {

TexturePtr tableTexture();

}  // namespace bookar
