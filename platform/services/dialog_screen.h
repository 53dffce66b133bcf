#pragma once
// The phone's native dialogs as they stand over the app on the desktop: the
// alerts, the system's permission requests and the progress spinner, laid
// out on the screen as the phone lays them out, and the taps they take.
//
// While an alert or a permission request is up it is modal: the frame's
// touches go to the one on top and none reaches the app. A finger lifted over
// the button it went down on presses that button; on an alert, a touch that
// goes down and up outside its card cancels it, as a phone's alert does. The
// progress spinner takes no answer and no touch: the screens behind it (the
// country screen's code entry) stay usable. A native dialog outlives the
// scene that showed it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/base/system.h"
#include "platform/services/app.h"
#include "platform/services/input.h"

namespace bookar {

struct NativeDialog {
    enum class Kind { Alert, Permission, Progress };
    Kind kind = Kind::Alert;
    std::string title, message;
    std::vector<std::string> buttons;  // left to right
    std::string permission;            // Permission: the one asked for
    // Permission: called with the user's answer (true: allowed) when tapped.
    std::function<void(bool)> answered;
};

// Where one dialog's parts lie, in pixels from the screen's top left.
struct DialogLayout {
    Rect card;
    Rect title;                        // empty when there is no title
    std::vector<std::string> lines;    // the message, broken to the card
    std::vector<Rect> lineRects;
    std::vector<Rect> buttons;         // as NativeDialog::buttons
    Rect spinner;                      // Progress: the spinning ring
    float titleSize = 0, textSize = 0, buttonSize = 0;  // font sizes in pixels
};

class DialogScreen : public System {
public:
    void showAlert(std::string title, std::string message, std::string button);
    void showPermission(std::string permission, std::function<void(bool)> answered);
    // The permission's dialog goes (answered some other way).
    void closePermission(std::string_view permission);
    void showProgress(std::string title, std::string message);
    void hideProgress();
    // The theme number alerts are shown in from now on (3: the light one
    // with a blue title).
    void setAlertTheme(int theme) { alertTheme_ = theme; }
    int alertTheme() const { return alertTheme_; }

    // Bottom to top: the progress spinner, then alerts and permission
    // requests in the order shown.
    std::vector<const NativeDialog*> shown() const;
    bool empty() const { return dialogs_.empty() && !progress_; }

    static DialogLayout layout(const NativeDialog& dialog, const Screen& screen);
    void run(Phase) override {}

    // Takes the frame's touches while a dialog is up; answers the top one.
    void takeTouches(std::vector<Touch>& touches, const Screen& screen);

private:
    void press(size_t button);
    std::vector<NativeDialog> dialogs_;  // alerts and permission requests, oldest first
    std::optional<NativeDialog> progress_;
    int alertTheme_ = 0;
    // The finger that went down on the top dialog, and on which button
    // (-1: on the card, -2: outside it).
    std::optional<int> finger_;
    int pressed_ = -1;
};

// The system's request text for a permission.
std::string permissionQuestion(std::string_view permission);

}  // namespace bookar
