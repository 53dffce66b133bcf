/*
 * Goes straight to the next scene when the stored CameraPermission flag is true, and otherwise
 * leaves the asking to the inherited routine. The alert theme is set first, so it applies on both
 * paths.
 */
#include "shell/CameraPermission.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/services/dialogs.h"
#include "platform/services/runtime_permissions.h"
#include "shell/StoredBool.h"

namespace bookar {

void CameraPermission::describe(TypeBuilder<CameraPermission>& type) {
    type.name("CameraPermission").field("nextScene", &CameraPermission::nextScene);
}

void CameraPermission::onStart() {
    engine().dialogs().setAlertTheme(3);
    if (StoredBool::GetBool(engine().settings, "CameraPermission")) {
        loadNextScene();
        return;
    }
    startRoutine(ask(permission::camera, "AllowCamera", "CameraPermission"));
}

}  // namespace bookar
