#include "platform/core/content.h"

#include <fstream>
#include <iterator>

namespace bookar {

namespace fs = std::filesystem;

namespace {

// The walk names each file as the folder's path, a separator and the file's
// path below the folder, so that part is cut from the name alone: a file is
// known by the name it has in the folder (a link by its own, not its
// target's), and indexing makes no calls to the file system per file.
std::string pathBelow(const fs::path& file, size_t folderLength) {
    std::string name = file.generic_string();
    name.erase(0, name.find_first_not_of('/', folderLength));
    return name;
}

}  // namespace

ContentIndex::ContentIndex(std::vector<fs::path> folders) : folders_(std::move(folders)) {
    for (const fs::path& folder : folders_) {
        std::error_code error;
        if (!fs::is_directory(folder, error)) continue;
        const size_t folderLength = folder.generic_string().size();
        for (auto it = fs::recursive_directory_iterator(folder, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            if (!it->is_regular_file(error)) continue;
            files_.insert_or_assign(pathBelow(it->path(), folderLength), it->path().string());
        }
    }
    for (const auto& [relative, file] : files_) {
        if (!relative.starts_with("scenes/")) continue;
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
