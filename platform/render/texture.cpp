/*
 * Decodes PNG files into textures and lets scene fields name them by resource path. loadTexture
 * finds the file through the content index; both it and the field reader rely on readTexture for
 * the decoding.
 */
#include "platform/render/texture.h"

#include <nlohmann/json.hpp>

#include <png.h>

#include "platform/core/content.h"

namespace bookar {

TexturePtr readTexture(const std::filesystem::path& file, std::string path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str()))
        throw TextureError("texture \"" + path + "\" is not a readable PNG image (" + image.message + ")");
    // Set between the two libpng calls: it decides both the buffer size below and what the pixels
    // are converted to, whatever the file stores.
    image.format = PNG_FORMAT_RGBA;
    auto texture = std::make_shared<Texture>();
    texture->path = std::move(path);
    texture->width = static_cast<int>(image.width);
    texture->height = static_cast<int>(image.height);
    texture->pixels.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, top row first.
    if (!png_image_finish_read(&image, nullptr, texture->pixels.data(), 0, nullptr)) {
        // Copied before the image that holds the message is freed.
        std::string problem = image.message;
        png_image_free(&image);
        throw TextureError("texture \"" + texture->path + "\" is not a readable PNG image (" + problem + ")");
    }
    return texture;
}

TexturePtr loadTexture(const ContentIndex& content, std::string_view path) {
    std::optional<std::filesystem::path> file = content.resource(path);
    if (!file) throw TextureError("no texture \"" + std::string(path) + "\" in the content folders");
    return readTexture(*file, std::string(path));
}

void FieldCodec<TexturePtr>::read(TexturePtr& out, const Json& value, FieldContext& context) {
    fields_detail::readLoaded<TextureError>(out, value, context, "the resource path of a texture", readTexture);
}

void FieldCodec<TexturePtr>::write(const TexturePtr& value, Json& out) {
    // Only the path is written, so the pixels are not saved with the field.
    if (value)
        out = value->path;
    else
        out = nullptr;
}

}  // namespace bookar
