#pragma once
// The reference image library: the pages the AR framework can recognise,
// each by its name. A file of the content folders:
//
//   { "images": [ { "name": "SolarSystem", "picture": "TriggerPages/SolarSystem", "width": 0.21 },
//                 { "name": "Earth" } ] }
//
// Names are exact text, unique in a library. A page with a `picture` (a
// resource path, as scenes name textures) and its printed `width` in metres
// can be recognised in camera frames; a page without one only when a script
// reports it.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bookar {

class ReferenceImageLibraryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ReferenceImage {
    std::string name;
    std::string picture;       // a resource path; empty when the page has no picture
    float physicalWidth = 0;   // metres, above 0 when a picture is given
};

struct ReferenceImageLibrary {
    std::vector<std::string> names;     // in the library's order
    std::vector<ReferenceImage> images;  // the same order, with what each page looks like

    // Throws ReferenceImageLibraryError naming the file and what is wrong.
    static ReferenceImageLibrary load(const std::filesystem::path& file);
    bool contains(std::string_view name) const;
};

}  // namespace bookar
