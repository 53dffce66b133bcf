#pragma once
// The phone's photo gallery.
#include <filesystem>
#include <string_view>

namespace bookar {

struct Image;

class Gallery {
public:
    virtual ~Gallery() = default;
    // Saves the image into an album under the image's name. Album and name
    // must be plain names (no path separators, not "." or ".."). Returns
    // whether it was saved.
    virtual bool save(std::string_view album, const Image& image) = 0;
    // Saves the PNG file into an album under `name`; a file that cannot be
    // read fails the save as any other reason does.
    virtual bool saveFile(std::string_view album, std::string_view name, const std::filesystem::path& file) = 0;
};

}  // namespace bookar
