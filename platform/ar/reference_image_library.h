#pragma once
// The reference image library: the pages the AR framework can recognise,
// each by its name. A file of the content folders:
//
//   { "images": [ { "name": "SolarSystem" }, { "name": "Earth" } ] }
//
// Names are exact text, unique in a library.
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

struct ReferenceImageLibrary {
    std::vector<std::string> names;

    // Throws ReferenceImageLibraryError naming the file and what is wrong.
    static ReferenceImageLibrary load(const std::filesystem::path& file);
    bool contains(std::string_view name) const;
};

}  // namespace bookar
