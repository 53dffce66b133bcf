#include "platform/services/desktop_services.h"

#include <string>

#include "platform/services/device_record.h"
#include "platform/services/image.h"

namespace bookar {

namespace {
const auto quote = DeviceRecord::quote;

// A name that stays one file or folder inside its parent.
bool plainName(std::string_view name) {
    constexpr std::string_view separators("/\\\0", 3);
    return !name.empty() && name != "." && name != ".." && name.find_first_of(separators) == std::string_view::npos;
}
}  // namespace

void DesktopDialogs::alert(std::string_view title, std::string_view message, std::string_view button) {
    record_.record("alert " + quote(title) + " " + quote(message) + " " + quote(button));
}

void DesktopDialogs::showProgress(std::string_view title, std::string_view message) {
    progressShown_ = true;
    record_.record("progress " + quote(title) + " " + quote(message));
}

void DesktopDialogs::hideProgress() {
    progressShown_ = false;
    record_.record("progress hidden");
}

void DesktopBrowser::showWebView(std::string_view url) { record_.record("web view " + quote(url)); }

void DesktopBrowser::openUrl(std::string_view url) { record_.record("browser " + quote(url)); }

bool DesktopGallery::save(std::string_view album, const Image& image) {
    std::string line = "gallery " + quote(album) + " " + quote(image.name);
    std::string problem;
    if (!plainName(album))
        problem = "the album name is not a plain name";
    else if (!plainName(image.name))
        problem = "the image name is not a plain name";
    else {
        std::filesystem::path albumFolder = folder / album;
        std::error_code error;
        std::filesystem::create_directories(albumFolder, error);
        if (error) {
            problem = "cannot make the album folder " + albumFolder.string() + " (" + error.message() + ")";
        } else {
            try {
                writePng(image, albumFolder / (image.name + ".png"));
            } catch (const ImageError& e) {
                problem = e.what();
            }
        }
    }
    record_.record(problem.empty() ? line : line + " failed: " + problem);
    return problem.empty();
}

}  // namespace bookar
