#pragma once
// Resources that every widget naming the same file shares as one object, so
// that setting an atlas's or a font's replacement reaches all of them. An
// entry lives as long as someone holds the resource; the next load after
// that reads the file afresh.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace bookar {

template <class T, class Load>
std::shared_ptr<const T> sharedResource(const std::filesystem::path& file, Load&& load) {
    static std::map<std::string, std::weak_ptr<const T>> loaded;
    std::error_code ignored;
    std::string key = std::filesystem::weakly_canonical(file, ignored).string();
    if (key.empty()) key = file.string();
    if (std::shared_ptr<const T> held = loaded[key].lock()) return held;
    std::shared_ptr<const T> made = std::make_shared<const T>(load(file));
    loaded[key] = made;
    return made;
}

}  // namespace bookar
