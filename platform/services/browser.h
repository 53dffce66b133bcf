#pragma once
// Web pages outside the app's own screens.
#include <string_view>

namespace bookar {

class Browser {
public:
    virtual ~Browser() = default;
    // A web page shown in the app's own web view.
    virtual void showWebView(std::string_view url) = 0;
    // An address handed to the system browser.
    virtual void openUrl(std::string_view url) = 0;
};

}  // namespace bookar
