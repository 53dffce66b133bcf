#pragma once
#include <filesystem>
#include <string>

namespace bookar {

// A resource named by its path inside the content folders, e.g.
// "resources/Textures/earth.png".
struct ResourcePath {
    std::string path;
    std::filesystem::path file;  // where it was found; empty when unset
    bool empty() const { return path.empty(); }
};

}  // namespace bookar
