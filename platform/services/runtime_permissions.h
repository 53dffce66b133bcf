#pragma once
// The phone's runtime permissions (`engine().system<RuntimePermissions>()`).
// Each permission is not yet asked, granted or denied. Asking shows the
// system's dialog and returns at once; the user's answer takes effect with
// the input of the frame (the one asked in, when asked before it, or the
// next), as the dialog answers after it was shown.
// On the desktop the answer the user gives is set beforehand (`--grant`,
// `--deny`); a permission nobody set is granted when asked, and one the user
// leaves unanswered (`Answer::None`, `--tap`) stays not asked until the user
// taps an answer on its dialog.
//
// What the device lets the app do follows the state; a permission not asked
// in this run follows the answer it would get, so a desktop run that starts
// past the permission scenes still has its camera unless it was denied.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/system.h"

namespace bookar {

class DeviceRecord;
class DialogScreen;

namespace permission {
inline constexpr std::string_view camera = "android.permission.CAMERA";
inline constexpr std::string_view storage = "android.permission.WRITE_EXTERNAL_STORAGE";
}  // namespace permission

class RuntimePermissions : public System {
public:
    enum class State { NotAsked, Granted, Denied };
    enum class Answer { Grant, Deny, None };

    explicit RuntimePermissions(DeviceRecord& record) : record_(record) {}

    // Whether the user has granted it.
    bool granted(std::string_view permission) const { return state(permission) == State::Granted; }
    State state(std::string_view permission) const;
    // Shows the system's dialog ("permission request" on the device record);
    // the answer comes with the frame's input.
    void request(std::string_view permission);
    // Whether the device lets the app use what the permission guards.
    bool allows(std::string_view permission) const;

    // What the user answers when asked.
    void setAnswer(std::string_view permission, Answer answer);
    // The user changes it in the system settings (or answers late).
    void setState(std::string_view permission, State state);

    // Delivers the answers of the dialogs shown.
    void run(Phase) override;

    // Where the dialogs are shown over the app; none: only recorded. A
    // dialog the user leaves unanswered stays up until tapped.
    DialogScreen* screen = nullptr;

private:
    Answer answer(std::string_view permission) const;
    DeviceRecord& record_;
    std::map<std::string, State, std::less<>> states_;
    std::map<std::string, Answer, std::less<>> answers_;
    std::vector<std::string> asked_;  // dialogs shown and not answered yet
};

// "camera" and "storage", the names the host's options give.
std::string_view permissionNamed(std::string_view shortName);

}  // namespace bookar
