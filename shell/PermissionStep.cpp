/*
 * Requests a permission if needed, stores the outcome under two keys and moves to the next scene
 * whether or not it was granted.
 */
#include "shell/PermissionStep.h"

#include "platform/core/engine.h"
#include "platform/services/runtime_permissions.h"
#include "shell/StoredBool.h"

namespace bookar {

void PermissionStep::loadNextScene() { engine().scenes.load(nextScene); }

// Both keys are read after the wait, so their text must outlive the routine, as string literals
// do.
Routine PermissionStep::ask(std::string_view permission, std::string_view allowKey, std::string_view grantedKey) {
    RuntimePermissions& permissions = engine().system<RuntimePermissions>();
    if (!permissions.granted(permission)) permissions.request(permission);
    co_await waitSeconds(1);
    const bool granted = permissions.granted(permission);
    StoredBool::SetBool(engine().settings, allowKey, granted);
    StoredBool::SetBool(engine().settings, grantedKey, granted);
    loadNextScene();
}

}  // namespace bookar
