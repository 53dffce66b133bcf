/*
 * Turns a JSON style resource into a GuiStyle, for code that asks by path and for fields that name
 * a style. Both routes end in GuiStyle::load, which parses the file and has readStyle set the
 * members whose keys are present. The font and background a style names are located through the
 * caller's FindResource and loaded at once. A failure travels as GuiStyleError and gains the file
 * name in load; findGuiStyle then answers with nullptr, while the field codec leaves it to
 * readLoaded.
 */
#include "platform/gui/gui_style.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <fstream>

#include "platform/base/field_context.h"
#include "platform/core/content.h"
#include "platform/render/texture_file.h"
#include "platform/text/font_file.h"

namespace bookar {

namespace {

// Kept in the order of TextAnchor: readStyle casts an index here to the enumerator and
// textAnchorName casts back, so reordering one without the other would shift alignments.
constexpr std::array<std::string_view, 9> anchorNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                         "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                         "LowerLeft",  "LowerCenter",  "LowerRight"};

std::filesystem::path named(const Json& value, const char* key, const GuiStyle::FindResource& resource) {
    if (!value.is_string()) throw GuiStyleError(std::string("\"") + key + "\" must be a resource path");
    std::optional<std::filesystem::path> file = resource(value.get<std::string>());
    if (!file) throw GuiStyleError(std::string("\"") + key + "\": no resource \"" + value.get<std::string>() + "\"");
    return *file;
}

// Keys that are absent leave the style's defaults alone. On a throw the style may be half filled,
// which is harmless because load then never returns it.
void readStyle(GuiStyle& style, const Json& data, const GuiStyle::FindResource& resource) {
    if (!data.is_object()) throw GuiStyleError("the file must hold one JSON object");
    for (const auto& [key, value] : data.items()) {
        if (key == "font") {
            if (value.is_null()) continue;
            try {
                style.font = sharedFont(named(value, "font", resource));
            } catch (const FontError& e) {
                // Rethrown as GuiStyleError because load adds the file name to that type alone.
                throw GuiStyleError(e.what());
            }
        } else if (key == "fontSize") {
            // The type is tested before the value is taken, since a JSON type error would pass
            // load's handlers. A number written as 32.0 is refused too.
            if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > 1000)
                throw GuiStyleError("\"fontSize\" must be a whole number of pixels from 0 to 1000");
            style.fontSize = value.get<int>();
        } else if (key == "textColor") {
            if (!value.is_array() || value.size() < 3 || value.size() > 4)
                throw GuiStyleError("\"textColor\" must be [r, g, b] or [r, g, b, a]");
            // Alpha starts at 1, so [0.5, 0, 0] becomes {0.5, 0, 0, 1}.
            std::array<float, 4> c{0, 0, 0, 1};
            for (size_t i = 0; i < value.size(); ++i) {
                if (!value[i].is_number() || value[i].get<double>() < 0 || value[i].get<double>() > 1)
                    throw GuiStyleError("\"textColor\" parts must be numbers from 0 to 1");
                c[i] = value[i].get<float>();
            }
            style.textColor = {c[0], c[1], c[2], c[3]};
        } else if (key == "alignment") {
            const std::string text = value.is_string() ? value.get<std::string>() : "";
            auto found = std::find(anchorNames.begin(), anchorNames.end(), text);
            if (found == anchorNames.end()) throw GuiStyleError("\"alignment\" must be UpperLeft … LowerRight");
            // "MiddleLeft" is found at index 3, which is the value of TextAnchor::MiddleLeft.
            style.alignment = static_cast<TextAnchor>(found - anchorNames.begin());
        } else if (key == "wordWrap") {
            if (!value.is_boolean()) throw GuiStyleError("\"wordWrap\" must be true or false");
            style.wordWrap = value.get<bool>();
        } else if (key == "background") {
            if (value.is_null()) continue;
            const std::filesystem::path file = named(value, "background", resource);
            try {
                style.background = readTexture(file, value.get<std::string>());
            } catch (const TextureError& e) {
                throw GuiStyleError(e.what());
            }
        } else {
            // A misspelt key fails the whole style instead of being passed over.
            throw GuiStyleError("unknown key \"" + key + "\"");
        }
    }
}

}  // namespace

std::string_view textAnchorName(TextAnchor anchor) { return anchorNames.at(static_cast<size_t>(anchor)); }

// Built on the first call and kept until the program ends, so callers may hold the reference. It
// has no font or background.
const GuiStyle& GuiStyle::defaultSkin() {
    static const GuiStyle skin = [] {
        GuiStyle style;
        style.name = style.path = "default skin";
        style.textColor = {0.9f, 0.9f, 0.9f, 1};
        style.wordWrap = true;
        return style;
    }();
    return skin;
}

GuiStyle GuiStyle::load(const std::filesystem::path& file, std::string path, const FindResource& resource) {
    GuiStyle style;
    style.name = file.stem().string();
    style.path = std::move(path);
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw GuiStyleError("cannot be read");
        Json data;
        try {
            data = Json::parse(in);
        } catch (const Json::parse_error& e) {
            // Thrown inside the outer try, so that the handler below puts the file name in front
            // of this message as well.
            throw GuiStyleError(std::string("not valid JSON (") + e.what() + ")");
        }
        readStyle(style, data, resource);
    } catch (const GuiStyleError& e) {
        throw GuiStyleError("GUI style " + file.string() + ": " + e.what());
    }
    return style;
}

// For "GUI/button" the file "GUI/button.json" is tried first, then the path as given. The second
// is a fallback for a missing file only: a first file that is no valid style gives nullptr.
GuiStylePtr findGuiStyle(const ContentIndex& content, std::string_view path) {
    std::optional<std::filesystem::path> file = content.resource(std::string(path) + ".json");
    if (!file) file = content.resource(path);
    if (!file) return nullptr;
    try {
        return std::make_shared<const GuiStyle>(GuiStyle::load(
            *file, std::string(path), [&](const std::string& named) { return content.resource(named); }));
    } catch (const GuiStyleError&) {
        return nullptr;
    }
}

void FieldCodec<GuiStylePtr>::read(GuiStylePtr& out, const Json& value, FieldContext& context) {
    // Turns the context's exception for a missing resource into nullopt, so that named() can
    // report it with the key that asked for it.
    auto resource = [&](const std::string& path) -> std::optional<std::filesystem::path> {
        try {
            return context.resource(path);
        } catch (const FieldError&) {
            return std::nullopt;
        }
    };
    fields_detail::readLoaded<GuiStyleError>(
        out, value, context, "the resource path of a GUI style",
        [&](const std::filesystem::path& file, const std::string& path) {
            return std::make_shared<const GuiStyle>(GuiStyle::load(file, path, resource));
        });
}

// Stores the path the style was loaded by, not its contents.
void FieldCodec<GuiStylePtr>::write(const GuiStylePtr& value, Json& out) {
    if (value)
        out = value->path;
    else
        out = nullptr;
}

}  // namespace bookar
