/*
 * Describes the spinner for the registry through describeSpinner, adding nothing to what
 * DragSpinner already offers.
 */
#include "touch/DraggableObjectSpinner.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace bookar {

void DraggableObjectSpinner::describe(TypeBuilder<DraggableObjectSpinner>& type) {
    describeSpinner(type, "DraggableObjectSpinner");
}

}  // namespace bookar
