#pragma once
// Carries one immediate-mode GUI style for its scene; no behaviour.
#include "platform/core/component.h"
#include "platform/gui/gui_style.h"

namespace bookar {

class SingleGUIStyle : public Component {
public:
    static void describe(TypeBuilder<SingleGUIStyle>& type);
    GuiStylePtr style;
};

}  // namespace bookar
