#include "platform/core/component.h"
#include "platform/core/world.h"

#include "platform/core/engine.h"

namespace bookar {

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    // Stored before the world is told, so that isActiveAndEnabled() already gives the new state
    // inside enabledChanged.
    enabled_ = enabled;
    owner_->world().enabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

Transform& Component::transform() const { return owner_->transform; }

Engine& Component::engine() const { return owner_->engine(); }

SlotTable& Component::slotTable() const { return owner_->slotTable(); }

bool Component::mayStartRoutine(std::string_view registeredName) const {
    // enabled_ plays no part: a disabled component on an active object may still start routines.
    if (!destroyed_ && owner_->activeInHierarchy()) return true;
    const std::string what = registeredName.empty() ? "a routine of " + type().name
                                                    : "routine \"" + std::string(registeredName) + "\"";
    // Tested first, so a destroyed component on an inactive object is logged as destroyed.
    if (destroyed_)
        engine().log.error("cannot start " + what + " on \"" + owner_->path() + "\": the component was destroyed");
    else
        engine().log.error("cannot start " + what + ": \"" + owner_->path() + "\" is inactive");
    return false;
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (!mayStartRoutine({})) return {};
    return owner_->world().routines().start(*this, std::move(routine));
}

RoutineHandle Component::startRoutine(std::string_view registeredName) {
    auto found = type().routines.find(registeredName);
    if (found == type().routines.end()) {
        engine().log.error("no routine \"" + std::string(registeredName) + "\" on " + type().name);
        return {};
    }
    // Asked before found->second is called, so a refused start never makes the routine.
    if (!mayStartRoutine(registeredName)) return {};
    return owner_->world().routines().start(*this, found->second(*this), std::string(registeredName));
}

void Component::stopRoutine(std::string_view registeredName) {
    owner_->world().routines().stop(*this, registeredName);
}

void Component::stopRoutine(RoutineHandle routine) { owner_->world().routines().stop(routine); }

void Component::stopAllRoutines() { owner_->world().routines().stopAll(*this); }

}  // namespace bookar
