#pragma once
// What the native plug-ins show or do. On the desktop each call becomes a
// line of the device record; the host prints it as "device: LINE".
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bookar {

struct Image;

class Device {
public:
    // A native alert with one button that only closes it.
    void alert(std::string_view title, std::string_view message, std::string_view button);
    // The native progress dialog: a spinner with a title and a message that
    // stays until hidden. Showing it again replaces its texts.
    void showProgress(std::string_view title, std::string_view message);
    void hideProgress();
    bool progressShown = false;
    // A web page shown in the app's own web view.
    void showWebView(std::string_view url);
    // An address handed to the system browser.
    void openUrl(std::string_view url);
    // Saves the image into an album of the photo gallery under the image's
    // name. On the desktop the gallery is `dataFolder`: the album is a
    // subfolder and the image the PNG file NAME.png in it. Album and name
    // must be plain names (no path separators, not "." or ".."). Returns
    // whether the file was written; a failure is recorded with its reason.
    bool saveToGallery(std::string_view album, const Image& image);
    std::filesystem::path dataFolder;

    void record(std::string line);
    // Every line so far, in order.
    std::vector<std::string> lines;
    // Called for each line as it is recorded.
    std::function<void(const std::string&)> sink;

    // A text in double quotes, with '"' and '\' escaped by a backslash and
    // line breaks as \n, so that a record line is unambiguous.
    static std::string quote(std::string_view text);
};

}  // namespace bookar
