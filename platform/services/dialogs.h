#pragma once
// The native dialogs of the phone: an alert and the progress spinner.
#include <string_view>

namespace bookar {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The look of the alerts shown from now on (the phone's theme number).
    virtual void setAlertTheme(int theme) = 0;
    // A native alert with one button that only closes it.
    virtual void alert(std::string_view title, std::string_view message, std::string_view button) = 0;
    // The native progress dialog: a spinner with a title and a message that
    // stays until hidden. Showing it again replaces its texts.
    virtual void showProgress(std::string_view title, std::string_view message) = 0;
    virtual void hideProgress() = 0;
    virtual bool progressShown() const = 0;
};

}  // namespace bookar
