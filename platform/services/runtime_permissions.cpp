/*
 * Keeps what has been decided for each permission apart from what the user would answer if asked.
 * A request only joins a queue, and run later turns the queued requests into states, using the
 * answers set by then. Code that asks therefore cannot read the result straight after the call.
 */
#include "platform/services/runtime_permissions.h"

#include "platform/services/device_record.h"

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
}

// A decided state outranks the prepared answer. With no state yet, only Deny blocks, so a
// permission whose answer is None is allowed here although granted() is false for it.
bool RuntimePermissions::allows(std::string_view permission) const {
    switch (state(permission)) {
        case State::Granted: return true;
        case State::Denied: return false;
        case State::NotAsked: break;
    }
    return answer(permission) != Answer::Deny;
}

void RuntimePermissions::setAnswer(std::string_view permission, Answer given) {
    answers_.insert_or_assign(std::string(permission), given);
}

void RuntimePermissions::setState(std::string_view permission, State given) {
    states_.insert_or_assign(std::string(permission), given);
}

// A delivered answer replaces the current state, even one set by setState after the request. None
// leaves the state alone, but the request still leaves the queue.
void RuntimePermissions::run(Phase) {
    for (const std::string& permission : asked_) {
        const Answer given = answer(permission);
        if (given != Answer::None) setState(permission, given == Answer::Grant ? State::Granted : State::Denied);
    }
    asked_.clear();
}

// An unknown name gives an empty view, which callers can test for.
std::string_view permissionNamed(std::string_view shortName) {
    if (shortName == "camera") return permission::camera;
    if (shortName == "storage") return permission::storage;
    return {};
}

}  // namespace bookar
