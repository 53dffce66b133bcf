#include "platform/ar/reference_image_library.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

namespace bookar {

ReferenceImageLibrary ReferenceImageLibrary::load(const std::filesystem::path& file) {
    auto fail = [&](const std::string& problem) {
        return ReferenceImageLibraryError("reference image library " + file.string() + ": " + problem);
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) throw fail("cannot be read");
    nlohmann::json library;
    try {
        library = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw fail(std::string("not valid JSON (") + e.what() + ")");
    }
    if (!library.is_object() || !library.contains("images") || !library["images"].is_array())
        throw fail("must hold {\"images\": [{\"name\": NAME}, ...]}");
    ReferenceImageLibrary result;
    for (const auto& image : library["images"]) {
        if (!image.is_object() || !image.contains("name") || !image["name"].is_string() ||
            image["name"].get<std::string>().empty())
            throw fail("every image needs a \"name\"");
        std::string name = image["name"].get<std::string>();
        if (result.contains(name)) throw fail("the name \"" + name + "\" is given twice");
        result.names.push_back(std::move(name));
    }
    return result;
}

bool ReferenceImageLibrary::contains(std::string_view name) const {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace bookar
