/*
 * Describes this spinner through the shared describeSpinner; its coasting about Y alone is set in
 * the constructor.
 */
#include "touch/DraggableObjectSpinnerYlocked.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace bookar {

void DraggableObjectSpinnerYlocked::describe(TypeBuilder<DraggableObjectSpinnerYlocked>& type) {
    describeSpinner(type, "DraggableObjectSpinnerYlocked");
}

}  // namespace bookar
