/*
 * Reads the JSON list of reference pages and checks it entry by entry, so that a library is either
 * returned whole or refused with an error naming the file. Names and page records are appended
 * together and stay in file order, so one index serves both lists.
 */
#include "platform/ar/reference_image_library.h"

#include <algorithm>
#include <cmath>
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
        // Each test guards the next: the name is read as a string only once it is known to be
        // there and to be one.
        if (!image.is_object() || !image.contains("name") || !image["name"].is_string() ||
            image["name"].get<std::string>().empty())
            throw fail("every image needs a \"name\"");
        ReferenceImage page;
        page.name = image["name"].get<std::string>();
        if (result.contains(page.name)) throw fail("the name \"" + page.name + "\" is given twice");
        // Without a picture the width is not looked at, even if given, and stays 0.
        if (image.contains("picture")) {
            if (!image["picture"].is_string() || image["picture"].get<std::string>().empty())
                throw fail("the picture of \"" + page.name + "\" must be a resource path");
            page.picture = image["picture"].get<std::string>();
            // A missing width becomes a JSON null, which fails the number test below and gets the
            // same message. The upper limit also catches millimetres: 210 is refused where 0.21
            // passes.
            const auto width = image.value("width", nlohmann::json());
            if (!width.is_number() || !std::isfinite(width.get<double>()) || width.get<double>() <= 0 ||
                width.get<double>() > 100)
                throw fail("\"" + page.name + "\" needs its printed \"width\" in metres (above 0, at most 100)");
            page.physicalWidth = width.get<float>();
        }
        // The name is copied before the page is moved from; the other way round, the list could
        // receive an emptied string.
        result.names.push_back(page.name);
        result.images.push_back(std::move(page));
    }
    return result;
}

bool ReferenceImageLibrary::contains(std::string_view name) const {
    // Compares whole names with case, so "earth" does not find "Earth".
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace bookar
