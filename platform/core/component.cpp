#include "platform/core/component.h"

#include "platform/core/engine.h"

namespace bookar {

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    owner_->world().enabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

Transform& Component::transform() const { return owner_->transform; }

Engine& Component::engine() const { return owner_->engine(); }

SlotTable& Component::slotTable() const { return owner_->slotTable(); }

RoutineHandle Component::startRoutine(Routine routine) {
    if (!owner_->activeInHierarchy()) {
        engine().log.error("cannot start a routine of " + type().name + ": \"" + owner_->path() +
                           "\" is inactive");
        return {};
    }
    return owner_->world().routines().start(*this, std::move(routine));
}

RoutineHandle Component::startRoutine(std::string_view registeredName) {
    auto found = type().routines.find(registeredName);
    if (found == type().routines.end()) {
        engine().log.error("no routine \"" + std::string(registeredName) + "\" on " + type().name);
        return {};
    }
    if (!owner_->activeInHierarchy()) {
        engine().log.error("cannot start routine \"" + std::string(registeredName) + "\": \"" +
                           owner_->path() + "\" is inactive");
        return {};
    }
    return owner_->world().routines().start(*this, found->second(*this), std::string(registeredName));
}

void Component::stopRoutine(std::string_view registeredName) {
    owner_->world().routines().stop(*this, registeredName);
}

void Component::stopRoutine(RoutineHandle routine) { owner_->world().routines().stop(routine); }

void Component::stopAllRoutines() { owner_->world().routines().stopAll(*this); }

}  // namespace bookar
