#pragma once
// A text label on an object, drawn in its font (or that font's replacement).
#include <string>

#include "platform/core/component.h"
#include "platform/ui/font.h"

namespace bookar {

class Label : public Component {
public:
    static void describe(TypeBuilder<Label>& type);
    std::string text;
    FontPtr font;  // none: the renderer's default
};

}  // namespace bookar
