#pragma once
// A model turned with one finger about both world axes that coasts on
// about world Y alone.
#include "touch/DragSpinner.h"

namespace bookar {

class DraggableObjectSpinnerYlocked : public DragSpinner {
public:
    static void describe(TypeBuilder<DraggableObjectSpinnerYlocked>& type);
    DraggableObjectSpinnerYlocked() : DragSpinner(true) {}
};

}  // namespace bookar
