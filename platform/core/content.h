#pragma once
// The content folders, indexed once. A later folder replaces a file of the
// same relative path in an earlier one. Names given by scenes or users are
// looked up in this index; they are never turned into file paths.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bookar {

class ContentIndex {
public:
    ContentIndex() = default;
    explicit ContentIndex(std::vector<std::filesystem::path> folders);

    // The file at a relative path such as "scenes/boot.json".
    std::optional<std::filesystem::path> find(std::string_view relativePath) const;
    // The file of the scene with exactly this name (content/scenes/NAME.json).
    std::optional<std::filesystem::path> sceneFile(std::string_view sceneName) const;
    std::vector<std::string> sceneNames() const;
    // A resource below "resources/", by its path with or without extension.
    std::optional<std::filesystem::path> resource(std::string_view path) const;
    // A text resource by its path without extension, such as "KR/okkr": the
    // file's whole text, unchanged. No value when there is no such resource
    // or it cannot be read.
    std::optional<std::string> text(std::string_view path) const;
    const std::vector<std::filesystem::path>& folders() const { return folders_; }

private:
    std::vector<std::filesystem::path> folders_;
    // Paths kept as text, which is cheaper to copy than a path object: the
    // index is made at start-up, one entry per file.
    std::map<std::string, std::string, std::less<>> files_;   // relative path -> file
    std::map<std::string, std::string, std::less<>> scenes_;  // scene name -> file
};

}  // namespace bookar
