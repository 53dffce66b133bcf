#pragma once
// Textures: images read from PNG resources, decoded to 8-bit RGBA rows.
// A texture field in a scene names the resource by its path, e.g.
// "sunTexture": "Textures/Solar/sun"; the image is read when the scene loads.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/fields.h"

namespace bookar {

class ContentIndex;

class TextureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Texture {
    std::string path;  // the resource path it was loaded by
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width × height × 4 bytes, top row first
    // A render texture (render_texture.h): its pixels live on the GPU only.
    bool renderTarget = false;
};

using TexturePtr = std::shared_ptr<const Texture>;

// The texture at a resource path of the content folders; throws TextureError
// when there is none or it is not a readable PNG image.
TexturePtr loadTexture(const ContentIndex& content, std::string_view path);

// A texture field: a resource path, or null for none.
template <>
struct FieldCodec<TexturePtr> {
    static void read(TexturePtr& out, const Json& value, FieldContext& context);
    static void write(const TexturePtr& value, Json& out);
};

}  // namespace bookar
