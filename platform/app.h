#pragma once
// Facts about the device and the running app, and its control.
#include <string>

namespace bookar {

enum class Platform { Android, Desktop };

struct App {
    Platform platform = Platform::Desktop;
    bool editor = false;                    // development mode
    std::string systemLanguage = "English";
    bool quitRequested = false;

    bool isAndroid() const { return platform == Platform::Android; }
    // The host ends the loop after the current frame.
    void quit() { quitRequested = true; }
};

}  // namespace bookar
