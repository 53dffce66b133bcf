/*
 * Turns requests for native screens into text lines, which go to the sink and are kept in order.
 * Saving to the gallery also does real work: it writes a PNG below dataFolder, and a failure ends
 * up in the line as well as in the return value. The progress calls keep progressShown in step
 * with what was recorded.
 */
#include "platform/services/device.h"

#include "platform/services/image.h"

namespace bookar {

void Device::alert(std::string_view title, std::string_view message, std::string_view button) {
    record("alert " + quote(title) + " " + quote(message) + " " + quote(button));
}

void Device::showProgress(std::string_view title, std::string_view message) {
    progressShown = true;
    record("progress " + quote(title) + " " + quote(message));
}

void Device::hideProgress() {
    progressShown = false;
    record("progress hidden");
}

void Device::showWebView(std::string_view url) { record("web view " + quote(url)); }

void Device::openUrl(std::string_view url) { record("browser " + quote(url)); }

namespace {
// A name that stays one file or folder inside its parent.
bool plainName(std::string_view name) {
    // The length is given because the literal holds a NUL, where the view would otherwise end.
    // "a/b" is refused, while "..a" passes.
    constexpr std::string_view separators("/\\\0", 3);
    return !name.empty() && name != "." && name != ".." && name.find_first_of(separators) == std::string_view::npos;
}
}  // namespace

bool Device::saveToGallery(std::string_view album, const Image& image) {
    std::string line = "gallery " + quote(album) + " " + quote(image.name);
    std::string problem;
    // Checked before a path is built: ".." would climb out of dataFolder, and an absolute name
    // would replace it.
    if (!plainName(album))
        problem = "the album name is not a plain name";
    else if (!plainName(image.name))
        problem = "the image name is not a plain name";
    else {
        std::filesystem::path folder = dataFolder / album;
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            problem = "cannot make the album folder " + folder.string() + " (" + error.message() + ")";
        } else {
            try {
                writePng(image, folder / (image.name + ".png"));
            } catch (const ImageError& e) {
                problem = e.what();
            }
        }
    }
    record(problem.empty() ? line : line + " failed: " + problem);
    return problem.empty();
}

void Device::record(std::string line) {
    // Must come before the move, which gives the text away; during the call `lines` does not hold
    // this line yet.
    if (sink) sink(line);
    lines.push_back(std::move(line));
}

std::string Device::quote(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        switch (c) {
            case '"': quoted += "\\\""; break;
            // Without this, a typed backslash and n would look the same as an escaped line break.
            case '\\': quoted += "\\\\"; break;
            case '\n': quoted += "\\n"; break;
            case '\r': quoted += "\\r"; break;
            default: quoted += c;
        }
    }
    return quoted + "\"";
}

}  // namespace bookar
