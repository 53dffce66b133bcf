/*
 * Reads named rectangles of a PNG texture from JSON and checks them against the picture's real
 * size. Atlas::load does the reading, sharedAtlas hands it to sharedResource as the loader, and
 * findAtlas looks up a resource path first and turns an AtlasError into nullptr. As the
 * replacement can change on a const atlas, setReplacement refuses loops, on which drawn would
 * never end.
 */
#include "platform/ui/atlas.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <tuple>

#include "platform/base/shared_resource.h"
#include "platform/core/content.h"
#include "platform/services/image.h"

namespace bookar {

namespace {

// Fractions pass. Refusing negatives here is what lets load check just the right and bottom edges.
float pixels(const Json& value) {
    if (!value.is_number() || value.get<double>() < 0) throw AtlasError("expected a number of pixels from 0");
    return value.get<float>();
}

AtlasPicture readPicture(const Json& entry) {
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
        entry["name"].get<std::string>().empty())
        throw AtlasError("a picture needs a \"name\"");
    AtlasPicture picture{entry["name"].get<std::string>(), {}};
    // A missing "rect" becomes null, which fails the array test below, so both cases share one
    // message.
    const Json& rect = entry.contains("rect") ? entry["rect"] : Json();
    if (!rect.is_array() || rect.size() != 4)
        throw AtlasError("picture \"" + picture.name + "\": \"rect\" must be [x, y, width, height]");
    // pixels does not know which picture it reads for, so the name is added here.
    try {
        picture.rect = {pixels(rect[0]), pixels(rect[1]), pixels(rect[2]), pixels(rect[3])};
    } catch (const AtlasError& e) {
        throw AtlasError("picture \"" + picture.name + "\": " + e.what());
    }
    return picture;
}

}  // namespace

// Messages are built from the inside out: the reason, then the picture's name where there is one,
// and last the atlas file's path in the outer catch.
Atlas Atlas::load(const std::filesystem::path& file) {
    Atlas atlas;
    atlas.name = file.stem().string();
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw AtlasError("cannot be read");
        Json data;
        try {
            data = Json::parse(in);
        } catch (const Json::parse_error& e) {
            throw AtlasError(std::string("not valid JSON (") + e.what() + ")");
        }
        if (!data.is_object() || !data.contains("texture") || !data["texture"].is_string())
            throw AtlasError("\"texture\" must name the atlas's PNG file");
        if (!data.contains("pictures") || !data["pictures"].is_array())
            throw AtlasError("\"pictures\" must be an array");
        atlas.texture = file.parent_path() / data["texture"].get<std::string>();
        if (data.contains("pixelSize")) {
            const Json& size = data["pixelSize"];
            // Sizes above a million are refused as well, under the same message.
            if (!size.is_number() || !(size.get<double>() > 0) || size.get<double>() > 1e6)
                throw AtlasError("\"pixelSize\" must be a number above 0");
            atlas.pixelSize = size.get<float>();
        }
        // The texture's size has to be known before the rectangles are checked. An ImageError is
        // turned into an AtlasError because findAtlas and the field codec catch just that type.
        try {
            std::tie(atlas.textureWidth, atlas.textureHeight) = pngSize(atlas.texture);
        } catch (const ImageError& e) {
            throw AtlasError(std::string("texture ") + e.what());
        }
        std::set<std::string, std::less<>> seen;
        for (const Json& entry : data["pictures"]) {
            AtlasPicture picture = readPicture(entry);
            if (!seen.insert(picture.name).second) throw AtlasError("picture \"" + picture.name + "\" is given twice");
            const Rect& r = picture.rect;
            // Touching the edge is allowed: in a texture 256 wide, x 36 with width 220 ends at 256
            // and passes, while x 37 is refused.
            if (r.x + r.width > atlas.textureWidth || r.y + r.height > atlas.textureHeight)
                throw AtlasError("picture \"" + picture.name + "\" reaches outside the " +
                                 std::to_string(atlas.textureWidth) + "x" + std::to_string(atlas.textureHeight) +
                                 " texture");
            atlas.pictures.push_back(std::move(picture));
        }
    } catch (const AtlasError& e) {
        throw AtlasError("atlas " + file.string() + ": " + e.what());
    }
    return atlas;
}

// The pointer leads into `pictures`, so it holds only while the atlas lives and that vector is
// unchanged.
const AtlasPicture* Atlas::picture(std::string_view pictureName) const {
    for (const AtlasPicture& p : pictures)
        if (p.name == pictureName) return &p;
    return nullptr;
}

const Atlas& Atlas::drawn() const {
    const Atlas* atlas = this;
    while (atlas->replacement_) atlas = atlas->replacement_.get();
    return *atlas;
}

// Searches the new chain for this atlas before linking. If A is replaced by B, giving B the
// replacement A finds B on the way and returns false. Null removes the replacement.
bool Atlas::setReplacement(std::shared_ptr<const Atlas> replacement) const {
    for (const Atlas* link = replacement.get(); link; link = link->replacement_.get())
        if (link == this) return false;
    replacement_ = std::move(replacement);
    return true;
}

std::shared_ptr<const Atlas> sharedAtlas(const std::filesystem::path& file) {
    return sharedResource<Atlas>(file, [](const std::filesystem::path& f) { return Atlas::load(f); });
}

std::shared_ptr<const Atlas> findAtlas(const ContentIndex& content, std::string_view path) {
    // For "ui/menu" this tries "ui/menu.json" before "ui/menu" itself.
    std::optional<std::filesystem::path> file = content.resource(std::string(path) + ".json");
    if (!file) file = content.resource(path);
    if (!file) return nullptr;
    try {
        return sharedAtlas(*file);
    } catch (const AtlasError&) {
        return nullptr;
    }
}

}  // namespace bookar
