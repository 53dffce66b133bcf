/*
 * Builds a JSON array from a finished draw list, one object per item in drawing order. The kind
 * decides the keys: textures get a path, the other kinds text and style, and text fields also
 * their name and focus.
 */
#include "platform/gui/gui_dump.h"

#include <nlohmann/json.hpp>

#include "platform/base/fields.h"

namespace bookar {

namespace {

Json rectJson(const Rect& rect) {
    Json out;
    const float n[] = {rect.x, rect.y, rect.width, rect.height};
    fields_detail::writeNumbers(n, 4, out);
    return out;
}

const char* kindName(GuiDrawKind kind) {
    switch (kind) {
        case GuiDrawKind::Texture: return "texture";
        case GuiDrawKind::Label: return "label";
        case GuiDrawKind::TextField: return "textField";
    }
    // Reached only by a value outside the enum.
    return "texture";
}

}  // namespace

std::string guiDrawListJson(const GuiDrawList& list) {
    Json items = Json::array();
    for (const GuiDrawItem& item : list.items()) {
        Json entry = {{"kind", kindName(item.kind)}, {"rect", rectJson(item.rect)}, {"screen", rectJson(item.bounds())}};
        Json corners = Json::array();
        for (const Vec2& corner : item.corners) {
            Json point;
            // Reads two floats starting at x, so it relies on y lying directly after x in Vec2.
            fields_detail::writeNumbers(&corner.x, 2, point);
            corners.push_back(point);
        }
        entry["corners"] = corners;
        if (item.kind == GuiDrawKind::Texture) {
            // A default Json is null, so the key is present even when the item has no texture.
            entry["texture"] = item.texture ? Json(item.texture->path) : Json();
        } else {
            entry["text"] = item.text;
            entry["style"] = item.style ? Json(item.style->path) : Json();
        }
        if (item.kind == GuiDrawKind::TextField) {
            entry["controlName"] = item.controlName;
            entry["focused"] = item.focused;
        }
        items.push_back(std::move(entry));
    }
    // Indents by one space per level; an empty list gives "[]" and a line break.
    return items.dump(1) + "\n";
}

}  // namespace bookar
