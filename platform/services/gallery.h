#pragma once
// The phone's photo gallery.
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
};

}  // namespace bookar
