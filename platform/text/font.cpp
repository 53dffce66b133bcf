/*
 * Reads a typeface, a size and a bold flag from JSON into a Font. findFont and the field codec
 * both reach sharedFont, which hands readFont to sharedResource as the loader. The replacement is
 * the one member that changes on a const Font: drawn follows those links to their end, and
 * setReplacement keeps them free of loops so that the walk ends.
 */
#include "platform/text/font.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "platform/base/field_context.h"
#include "platform/base/shared_resource.h"
#include "platform/core/content.h"
#include "platform/text/font_file.h"

namespace bookar {
namespace {

// The checks throw the bare reason, and the outer catch puts the file's path in front of it.
Font readFont(const std::filesystem::path& file) {
    Font font;
    font.name = file.stem().string();
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw FontError("cannot be read");
        Json data;
        try {
            data = Json::parse(in);
        } catch (const Json::parse_error& e) {
            throw FontError(std::string("not valid JSON (") + e.what() + ")");
        }
        if (!data.is_object() || !data.contains("family") || !data["family"].is_string() ||
            data["family"].get<std::string>().empty())
            throw FontError("\"family\" must name a typeface");
        font.family = data["family"].get<std::string>();
        // The range is checked on 64 bits, before the read as int: 4294967320 is refused here
        // instead of being cut down to 24.
        if (!data.contains("size") || !data["size"].is_number_integer() || data["size"].get<int64_t>() < 1 ||
            data["size"].get<int64_t>() > 1000)
            throw FontError("\"size\" must be a whole number of pixels from 1 to 1000");
        font.size = data["size"].get<int>();
        if (data.contains("bold")) {
            if (!data["bold"].is_boolean()) throw FontError("\"bold\" must be true or false");
            font.bold = data["bold"].get<bool>();
        }
    } catch (const FontError& e) {
        throw FontError("font " + file.string() + ": " + e.what());
    }
    return font;
}

}  // namespace

const Font& Font::drawn() const {
    const Font* font = this;
    while (font->replacement_) font = font->replacement_.get();
    return *font;
}

// Walks the chain that starts at the replacement, since meeting this font there would close a
// loop. With A drawn as B, B.setReplacement(A) visits A, then B, and returns false. Null skips the
// walk and clears the replacement.
bool Font::setReplacement(std::shared_ptr<const Font> replacement) const {
    for (const Font* link = replacement.get(); link; link = link->replacement_.get())
        if (link == this) return false;
    replacement_ = std::move(replacement);
    return true;
}

FontPtr sharedFont(const std::filesystem::path& file) {
    return sharedResource<Font>(file, [](const std::filesystem::path& f) { return readFont(f); });
}

// The path with ".json" added is looked up first, then the path as given.
FontPtr findFont(const ContentIndex& content, std::string_view path) {
    std::optional<std::filesystem::path> file = content.resource(std::string(path) + ".json");
    if (!file) file = content.resource(path);
    if (!file) return nullptr;
    try {
        return sharedFont(*file);
    } catch (const FontError&) {
        return nullptr;
    }
}

void FieldCodec<FontPtr>::read(FontPtr& out, const Json& value, FieldContext& context) {
    fields_detail::readLoaded<FontError>(out, value, context, "the resource path of a font",
                                         [](const std::filesystem::path& file, const std::string&) { return sharedFont(file); });
}

void FieldCodec<FontPtr>::write(const FontPtr& value, Json& out) {
    if (value)
        out = value->name;
    else
        out = nullptr;
}

}  // namespace bookar
