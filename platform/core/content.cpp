#include "platform/core/content.h"

#include <fstream>
#include <iterator>

namespace bookar {

namespace fs = std::filesystem;

ContentIndex::ContentIndex(std::vector<fs::path> folders) : folders_(std::move(folders)) {
    for (const fs::path& folder : folders_) {
        std::error_code error;
        if (!fs::is_directory(folder, error)) continue;
        for (auto it = fs::recursive_directory_iterator(folder, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            if (!it->is_regular_file(error)) continue;
            std::string relative = fs::relative(it->path(), folder, error).generic_string();
            if (error) continue;
            files_[relative] = it->path();
        }
    }
    for (const auto& [relative, file] : files_) {
        fs::path path(relative);
        if (path.parent_path() == "scenes" && path.extension() == ".json")
            scenes_[path.stem().string()] = file;
    }
}

std::optional<fs::path> ContentIndex::find(std::string_view relativePath) const {
    auto found = files_.find(relativePath);
    if (found == files_.end()) return std::nullopt;
    return found->second;
}

std::optional<fs::path> ContentIndex::sceneFile(std::string_view sceneName) const {
    auto found = scenes_.find(sceneName);
    if (found == scenes_.end()) return std::nullopt;
    return found->second;
}

std::vector<std::string> ContentIndex::sceneNames() const {
    std::vector<std::string> names;
    for (const auto& [name, file] : scenes_) names.push_back(name);
    return names;
}

std::optional<fs::path> ContentIndex::resource(std::string_view path) const {
    if (path.empty()) return std::nullopt;
    std::string key = "resources/" + std::string(path);
    if (auto exact = find(key)) return exact;
    // Without an extension: the first file whose name is the path plus one.
    const std::string prefix = key + ".";
    const fs::path name = fs::path(key).filename();
    for (auto it = files_.lower_bound(prefix); it != files_.end() && it->first.starts_with(prefix); ++it) {
        if (fs::path(it->first).stem() == name) return it->second;
    }
    return std::nullopt;
}

std::optional<std::string> ContentIndex::text(std::string_view path) const {
    std::optional<fs::path> file = resource(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return whole;
}

}  // namespace bookar
