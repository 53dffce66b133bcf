#pragma once
// A style of the immediate-mode GUI, stored as a JSON resource:
//
//   { "font": "GUI/HD/CountryFont", "fontSize": 32, "textColor": [1, 1, 1, 1],
//     "alignment": "MiddleLeft", "wordWrap": true, "background": "GUI/fieldBackground" }
//
// Every key may be left out: no font draws in the renderer's default, a
// fontSize of 0 takes the font's own size, the colour defaults to opaque
// black, the alignment to UpperLeft, wordWrap to false (text wider than its
// rectangle is cut at the rectangle's edge; with it, lines break at spaces
// first), and no background draws none. "font" and "background" are
// resource paths of a font and a PNG texture. Text never shows outside its
// rectangle.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/base/fields.h"
#include "platform/base/math.h"
#include "platform/render/texture.h"
#include "platform/text/font.h"

namespace bookar {

class ContentIndex;

class GuiStyleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where text sits in its rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
std::string_view textAnchorName(TextAnchor anchor);

struct GuiStyle {
    std::string name;  // the resource's file name without extension
    std::string path;  // the resource path it was loaded by
    FontPtr font;
    int fontSize = 0;
    Color textColor{0, 0, 0, 1};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    TexturePtr background;

    // The look of an item drawn with no style: light text that reads on the
    // dark scenes, wrapped to its rectangle.
    static const GuiStyle& defaultSkin();

    // Reads a style file. `resource` finds the file of a resource path the
    // style names (nullopt when there is none). Throws GuiStyleError naming
    // the file and what is wrong.
    using FindResource = std::function<std::optional<std::filesystem::path>(const std::string&)>;
    static GuiStyle load(const std::filesystem::path& file, std::string path, const FindResource& resource);
};

using GuiStylePtr = std::shared_ptr<const GuiStyle>;

// The style at a resource path of the content folders; nullptr when there is
// none or the file is not a style.
GuiStylePtr findGuiStyle(const ContentIndex& content, std::string_view path);

// A style field names the style resource; null for none.
template <>
struct FieldCodec<GuiStylePtr> {
    static void read(GuiStylePtr& out, const Json& value, FieldContext& context);
    static void write(const GuiStylePtr& value, Json& out);
};

}  // namespace bookar
