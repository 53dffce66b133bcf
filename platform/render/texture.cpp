/*
 * Turns a resource path into decoded pixels: the content index finds the file, the PNG decoder
 * reads it, and a failure of either step comes out as a TextureError that names the resource path.
 * Scene fields use the same file reader and are written back as the path alone, without the
 * pixels.
 */
#include "platform/render/texture.h"

#include <nlohmann/json.hpp>

#include "platform/base/field_context.h"
#include "platform/core/content.h"
#include "platform/render/texture_file.h"
#include "platform/services/image.h"

namespace bookar {

TexturePtr readTexture(const std::filesystem::path& file, std::string path) {
    auto texture = std::make_shared<Texture>();
    try {
        DecodedPng decoded = decodePng(file);
        texture->width = decoded.width;
        texture->height = decoded.height;
        texture->pixels = std::move(decoded.rgba);
    } catch (const ImageError& e) {
        throw TextureError("texture \"" + path + "\" is not a readable PNG image (" + e.what() + ")");
    }
    // The path is moved only now because the error message above still needs it.
    texture->path = std::move(path);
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
    if (value)
        out = value->path;
    else
        out = nullptr;
}

}  // namespace bookar
