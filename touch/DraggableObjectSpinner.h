#pragma once
// A model turned with one finger that coasts on about both world axes.
#include "touch/DragSpinner.h"

namespace bookar {

class DraggableObjectSpinner : public DragSpinner {
public:
    static void describe(TypeBuilder<DraggableObjectSpinner>& type);
    DraggableObjectSpinner() : DragSpinner(false) {}
};

}  // namespace bookar
