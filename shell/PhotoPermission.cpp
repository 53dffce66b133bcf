/*
 * Decides at start between going straight on and running the inherited permission routine; both
 * paths lead to nextScene, which scene data supplies.
 */
#include "shell/PhotoPermission.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/services/runtime_permissions.h"
#include "platform/services/settings.h"

namespace bookar {

void PhotoPermission::describe(TypeBuilder<PhotoPermission>& type) {
    type.name("PhotoPermission").field("nextScene", &PhotoPermission::nextScene);
}

void PhotoPermission::onStart() {
    // A stored 0 does not count as an answer, so a refusal is followed by a new check at the next
    // start.
    if (engine().settings.getInt("StoragePermission") == 1) {
        loadNextScene();
        return;
    }
    startRoutine(ask(permission::storage, "AllowPhoto", "StoragePermission"));
}

}  // namespace bookar
