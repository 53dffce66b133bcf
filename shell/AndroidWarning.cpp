#include "shell/AndroidWarning.h"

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
    engine().settings.setInt("ARWarning", 1);
    engine().device.alert(arwarning, arwarningmessage, dismiss);
}

}  // namespace bookar
