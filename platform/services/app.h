#pragma once
// Facts about the device and the running app, and its control.
#include <string>

namespace bookar {

enum class Platform { Android, Desktop };

// The screen's sleep time-out: seconds without a touch before the screen
// dims, or one of these.
namespace SleepTimeout {
constexpr int NeverSleep = -1;
constexpr int SystemSetting = -2;
}

// The device's screen: its size in pixels and its density in dots per inch.
// Screen points (touches, camera rays) are pixels from its bottom left.
struct Screen {
    int width = 1280;
    int height = 720;
    float dpi = 160;
    // A point, the unit of sizes that keep to the finger, is a pixel at this density.
    static constexpr float pointDpi = 160;
};

struct App {
    Platform platform = Platform::Desktop;
    bool editor = false;                    // development mode
    std::string systemLanguage = "English";
    bool quitRequested = false;
    int sleepTimeout = SleepTimeout::SystemSetting;
    std::string deviceModel = "Desktop";  // the model the platform reports
    Screen screen;
    // The secret that signs analytics requests; empty when none is configured.
    // It is never logged, shown, stored in the settings or sent by itself.
    std::string analyticsSecret;

    bool isAndroid() const { return platform == Platform::Android; }
    // The host ends the loop after the current frame.
    void quit() { quitRequested = true; }
};

}  // namespace bookar
