/*
 * Looks up GUI textures among the content's resources and derives a resource's bare name from its
 * path.
 */
#include "platform/gui/gui_resources.h"

#include <filesystem>

#include "platform/core/content.h"
#include "platform/render/texture_file.h"

namespace bookar {

// "flags/france.png" gives "france"; only the last extension is dropped.
std::string resourceName(std::string_view path) { return std::filesystem::path(path).stem().string(); }

TexturePtr findTexture(const ContentIndex& content, std::string_view path) {
    // The path with ".png" added wins over the path as given.
    std::optional<std::filesystem::path> file = content.resource(std::string(path) + ".png");
    if (!file) file = content.resource(path);
    if (!file) return nullptr;
    try {
        return readTexture(*file, std::string(path));
    } catch (const TextureError&) {
        return nullptr;
    }
}

}  // namespace bookar
