/*
 * Turns a finished web request's body into a texture that carries the request's address as its
 * path.
 */
#include "platform/render/loaded_image.h"

#include "platform/services/image.h"

namespace bookar {

TexturePtr loadedImage(const WebRequest& request) {
    if (!request.isDone() || !request.error().empty())
        throw TextureError("no image was loaded from \"" + request.url() + "\"");
    auto texture = std::make_shared<Texture>();
    try {
        DecodedPng decoded = decodePng(std::span<const uint8_t>(request.bytes()));
        texture->width = decoded.width;
        texture->height = decoded.height;
        texture->pixels = std::move(decoded.rgba);
    } catch (const ImageError& e) {
        // The decoder's ImageError is restated as TextureError, so callers have one type to catch,
        // and its reason stays in the message.
        throw TextureError("\"" + request.url() + "\" is not a PNG image (" + e.what() + ")");
    }
    texture->path = request.url();
    return texture;
}

}  // namespace bookar
