#pragma once
// A picture atlas: one texture holding many named pictures, each a
// rectangle of it. Stored as a JSON resource beside its PNG texture:
//
//   { "texture": "MenuAtlas.png", "pixelSize": 1,
//     "pictures": [ { "name": "playEng", "rect": [0, 0, 220, 80] }, ... ] }
//
// "texture" is relative to the atlas file; "rect" is x, y, width, height in
// the texture's pixels, top left at (0, 0). "pixelSize" (default 1) is the
// size of one texture pixel in widget units: a high-resolution copy of an
// atlas, drawn at twice the pixels, gives 0.5 and keeps its widgets' sizes.
//
// Widgets that name the same atlas file share one Atlas object. Any atlas can
// serve as a reference: once given a replacement, its widgets draw from that.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/field_context.h"
#include "platform/base/fields.h"
#include "platform/base/math.h"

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
    float pixelSize = 1;
    std::vector<AtlasPicture> pictures;

    // nullptr when the atlas has no picture of that name.
    const AtlasPicture* picture(std::string_view pictureName) const;
    // The size a picture takes in a widget, in widget units.
    Vec2 widgetSize(const AtlasPicture& shown) const { return shown.size() * pixelSize; }

    // The atlas widgets naming this one draw from: the end of the chain of
    // replacements, or this atlas itself when it has none. Setting the
    // replacement changes no picture of the atlas itself, so it is allowed on
    // a shared const atlas; a replacement that leads back here is refused.
    const Atlas& drawn() const;
    const std::shared_ptr<const Atlas>& replacement() const { return replacement_; }
    bool setReplacement(std::shared_ptr<const Atlas> replacement) const;

private:
    mutable std::shared_ptr<const Atlas> replacement_;
};

class ContentIndex;
// The atlas at a resource path (with or without extension), shared with the
// widgets that name it; nullptr when there is none or the file is no atlas.
std::shared_ptr<const Atlas> findAtlas(const ContentIndex& content, std::string_view path);
// The shared atlas of a file; throws AtlasError as Atlas::load does.
std::shared_ptr<const Atlas> sharedAtlas(const std::filesystem::path& file);

// An atlas field names the atlas resource; it is read when the scene loads.
template <>
struct FieldCodec<std::shared_ptr<const Atlas>> {
    static void read(std::shared_ptr<const Atlas>& out, const Json& value, FieldContext& context) {
        std::filesystem::path file = fields_detail::resourceFile(value, context, "the resource path of an atlas");
        try {
            out = sharedAtlas(file);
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
