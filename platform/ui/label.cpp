/*
 * Describes the label to the type system, field by field under fixed names; the component holds
 * data and has no behaviour.
 */
#include "platform/ui/label.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

#include "platform/core/registry.h"

namespace bookar {

void Label::describe(TypeBuilder<Label>& type) {
    type.name("Label")
        .field("text", &Label::text)
        .field("font", &Label::font)
        .field("worldPixelSize", &Label::worldPixelSize);
}

}  // namespace bookar
