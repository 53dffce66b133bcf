/*
 * Shows an alert made from its three registered fields on the first start, and returns early once
 * the settings hold the key.
 */
#include "shell/AndroidWarning.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/services/dialogs.h"
#include "platform/services/settings.h"

namespace bookar {

void AndroidWarning::describe(TypeBuilder<AndroidWarning>& type) {
    type.name("AndroidWarning")
        .field("arwarning", &AndroidWarning::arwarning)
        .field("arwarningmessage", &AndroidWarning::arwarningmessage)
        .field("dismiss", &AndroidWarning::dismiss);
}

void AndroidWarning::onStart() {
    // Any value of any type means the warning was shown before.
    if (engine().settings.hasKey("ARWarning")) return;
    // Only the key's presence is tested, so a stored 0 would silence the warning as well.
    engine().settings.setInt("ARWarning", 1);
    engine().dialogs().alert(arwarning, arwarningmessage, dismiss);
}

}  // namespace bookar
