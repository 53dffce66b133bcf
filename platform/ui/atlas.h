#pragma once
// A picture atlas: one texture holding many named pictures, each a
// rectangle of it. Stored as a JSON resource beside its PNG texture:
//
//   { "texture": "MenuAtlas.png",
//     "pictures": [ { "name": "playEng", "rect": [0, 0, 220, 80] }, ... ] }
//
// "texture" is relative to the atlas file; "rect" is x, y, width, height in
// the texture's pixels, top left at (0, 0).
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/math.h"

namespace bookar {

class AtlasError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AtlasPicture {
    std::string name;
    Rect rect;
    Vec2 size() const { return {rect.width, rect.height}; }
};

class Atlas {
public:
    // Throws AtlasError naming the file and what is wrong: unreadable JSON,
    // a missing texture, a picture outside it or a name given twice.
    static Atlas load(const std::filesystem::path& file);

    std::string name;  // the atlas file's name without extension
    std::filesystem::path texture;
    int textureWidth = 0;
    int textureHeight = 0;
    std::vector<AtlasPicture> pictures;

    // nullptr when the atlas has no picture of that name.
    const AtlasPicture* picture(std::string_view pictureName) const;
};

// An atlas field names the atlas resource; it is read when the scene loads.
template <>
struct FieldCodec<std::shared_ptr<const Atlas>> {
    static void read(std::shared_ptr<const Atlas>& out, const Json& value, FieldContext& context) {
        std::filesystem::path file = fields_detail::resourceFile(value, context, "the resource path of an atlas");
        try {
            out = std::make_shared<const Atlas>(Atlas::load(file));
        } catch (const AtlasError& e) {
            throw FieldError(e.what());
        }
    }
    // Written as the atlas's name.
    static void write(const std::shared_ptr<const Atlas>& value, Json& out) {
        if (value)
            fields_detail::write(value->name, out);
        else
            fields_detail::writeNull(out);
    }
};

}  // namespace bookar
