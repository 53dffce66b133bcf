#pragma once
// What tests read off the GUI's draw list.
#include "platform/gui/gui_draw_list.h"

namespace bookar::test_support {

// The centre of a drawn item on screen.
inline Vec2 centreOf(const GuiDrawItem& item) {
    return (item.corners[0] + item.corners[1] + item.corners[2] + item.corners[3]) * 0.25f;
}

}  // namespace bookar::test_support
