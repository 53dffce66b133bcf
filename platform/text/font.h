#pragma once
// A font of the UI toolkit, stored as a JSON resource:
//
//   { "family": "Noto Sans", "size": 24, "bold": false }
//
// "family" names the typeface the renderer draws with, "size" its height in
// pixels (1 to 1000). Labels and GUI styles name fonts by resource path.
// As with atlases, everything naming the same file shares one Font, and a
// font given a replacement draws as that replacement.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/base/fields.h"

namespace bookar {

class ContentIndex;

class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Font {
public:
    std::string name;  // the file's name without extension
    std::string family;
    int size = 0;
    bool bold = false;

    // The font drawn in this one's place: the end of the chain of
    // replacements, or this font. A replacement leading back here is refused.
    const Font& drawn() const;
    const std::shared_ptr<const Font>& replacement() const { return replacement_; }
    bool setReplacement(std::shared_ptr<const Font> replacement) const;

private:
    mutable std::shared_ptr<const Font> replacement_;
};

using FontPtr = std::shared_ptr<const Font>;

// The font at a resource path, or nullptr when there is none or it is no font.
FontPtr findFont(const ContentIndex& content, std::string_view path);

// A font field names the font resource; null for none.
template <>
struct FieldCodec<FontPtr> {
    static void read(FontPtr& out, const Json& value, FieldContext& context);
    static void write(const FontPtr& value, Json& out);
};

}  // namespace bookar
