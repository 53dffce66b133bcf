/*
 * Puts one fixed sentence into the label on its own object: creation looks the label up, start
 * overwrites its text.
 */
#include "shell/ARMainLabelLanguage.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace bookar {

void ARMainLabelLanguage::describe(TypeBuilder<ARMainLabelLanguage>& type) {
    type.name("ARMainLabelLanguage");
}

void ARMainLabelLanguage::onCreate() { currentLabel_ = getComponent<Label>(); }

void ARMainLabelLanguage::onStart() {
    currentLabel_->text = "Download your Trigger to your phone then print it out to kick off your AR experience";
}

}  // namespace bookar
