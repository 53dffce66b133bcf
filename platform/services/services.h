#pragma once
// The platform services that components reach through the engine
// (`engine().dialogs()` and the like). An engine made without one gets the
// desktop implementation, which records what it did as device lines.
#include <memory>

#include "platform/services/browser.h"
#include "platform/services/dialogs.h"
#include "platform/services/gallery.h"
#include "platform/services/mail.h"

namespace bookar {

struct Services {
    std::unique_ptr<Dialogs> dialogs;
    std::unique_ptr<Browser> browser;
    std::unique_ptr<Gallery> gallery;
    std::unique_ptr<Mail> mail;
};

}  // namespace bookar
