/*
 * Tracks what the user decided about each permission and, apart from that, the answer prepared for
 * when it is asked. A request only queues the name and shows a dialog; the next run turns prepared
 * answers into states, while a tap on the dialog sets the state directly.
 */
#include "platform/services/runtime_permissions.h"

#include "platform/services/device_record.h"
#include "platform/services/dialog_screen.h"

namespace bookar {

RuntimePermissions::State RuntimePermissions::state(std::string_view permission) const {
    auto found = states_.find(permission);
    return found == states_.end() ? State::NotAsked : found->second;
}

RuntimePermissions::Answer RuntimePermissions::answer(std::string_view permission) const {
    auto found = answers_.find(permission);
    return found == answers_.end() ? Answer::Grant : found->second;
}

void RuntimePermissions::request(std::string_view permission) {
    record_.record("permission request " + DeviceRecord::quote(permission));
    asked_.emplace_back(permission);
    // The callback owns a copy of the name, since the caller's view may be gone when the user
    // taps.
    if (screen)
        screen->showPermission(std::string(permission), [this, name = std::string(permission)](bool allowed) {
            setState(name, allowed ? State::Granted : State::Denied);
        });
}

bool RuntimePermissions::allows(std::string_view permission) const {
    switch (state(permission)) {
        case State::Granted: return true;
        case State::Denied: return false;
        case State::NotAsked: break;
    }
    // Not asked yet: an answer of None still allows use, only Deny blocks it.
    return answer(permission) != Answer::Deny;
}

void RuntimePermissions::setAnswer(std::string_view permission, Answer given) {
    answers_.insert_or_assign(std::string(permission), given);
}

void RuntimePermissions::setState(std::string_view permission, State given) {
    states_.insert_or_assign(std::string(permission), given);
}

void RuntimePermissions::run(Phase) {
    for (const std::string& permission : asked_) {
        const Answer given = answer(permission);
        // The dialog stays up, yet the name leaves the queue below, so an answer set later no
        // longer settles this request; a tap or setState does.
        if (given == Answer::None) continue;
        setState(permission, given == Answer::Grant ? State::Granted : State::Denied);
        if (screen) screen->closePermission(permission);
    }
    asked_.clear();
}

// Any other name gives an empty view.
std::string_view permissionNamed(std::string_view shortName) {
    if (shortName == "camera") return permission::camera;
    if (shortName == "storage") return permission::storage;
    return {};
}

}  // namespace bookar
