/*
 * Looks the camera object up by its tag on creation; on start it closes the progress dialog and
 * then resets that object's position and rotation.
 */
#include "ar/ResetCamera.h"

#include "platform/base/rotation.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/services/dialogs.h"

namespace bookar {

void ResetCamera::describe(TypeBuilder<ResetCamera>& type) { type.name("ResetCamera"); }

void ResetCamera::onCreate() { ARCamera_ = engine().findWithTag("MainCamera"); }

void ResetCamera::onStart() {
    engine().dialogs().hideProgress();
    ARCamera_->transform.setPosition({0, 0, 0});
    ARCamera_->transform.setRotation(identityRotation());
}

}  // namespace bookar
