#pragma once
// The image a web request loaded: its body decoded as a PNG picture, as the
// engine's URL loader gives it (also for file:// addresses).
#include "platform/render/texture.h"
#include "platform/services/web_request.h"

namespace bookar {

// Throws TextureError when the request has not succeeded or its body is no
// PNG picture, naming the address.
TexturePtr loadedImage(const WebRequest& request);

}  // namespace bookar
