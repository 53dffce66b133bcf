/*
 * Registers the button's two fields and turns a press into a message. `target` is dereferenced
 * inside world.guarded, after the checks for activity and handler.
 */
#include "platform/ui/button.h"

#include "platform/core/engine.h"
#include "platform/core/message_argument.h"
#include "platform/core/world.h"

namespace bookar {

void Button::describe(TypeBuilder<Button>& type) {
    type.name("Button").field("target", &Button::target).field("handler", &Button::handler);
}

void Button::press() {
    if (!isActiveAndEnabled() || handler.empty()) return;
    engine().world.guarded(*this, [&] { engine().sendMessage(*target, handler, &gameObject()); });
}

}  // namespace bookar
