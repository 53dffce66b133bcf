/*
 * Turns a finished web request into a texture by decoding its body with libpng's simplified API.
 * The header is read first, since the picture's size decides how large the pixel buffer must be,
 * and then the pixels are decoded straight into the texture. Failure at either stage throws, so a
 * returned texture is complete.
 */
#include "platform/services/loaded_image.h"

#include <png.h>

namespace bookar {

TexturePtr loadedImage(const WebRequest& request) {
    if (!request.isDone() || !request.error().empty())
        throw TextureError("no image was loaded from \"" + request.url() + "\"");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const std::vector<uint8_t>& body = request.bytes();
    if (!png_image_begin_read_from_memory(&image, body.data(), body.size()))
        throw TextureError("\"" + request.url() + "\" is not a PNG image (" + image.message + ")");
    // Set between the two reads, this makes libpng convert grey, palette or opaque pictures to
    // four bytes per pixel. A 2 by 3 picture then needs 24 bytes.
    image.format = PNG_FORMAT_RGBA;
    auto texture = std::make_shared<Texture>();
    texture->path = request.url();
    texture->width = static_cast<int>(image.width);
    texture->height = static_cast<int>(image.height);
    texture->pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, texture->pixels.data(), 0, nullptr)) {
        std::string problem = image.message;
        png_image_free(&image);
        throw TextureError("\"" + request.url() + "\" is not a PNG image (" + problem + ")");
    }
    return texture;
}

}  // namespace bookar
