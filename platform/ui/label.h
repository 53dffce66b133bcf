#pragma once
// A text label on an object, drawn in its font (or that font's replacement):
// over the screen, in pixels from its centre, or, with a world pixel size,
// in the world as a name plate that the cameras drawing its layer show.
#include <string>

#include "platform/core/component.h"
#include "platform/text/font.h"

namespace bookar {

class Label : public Component {
public:
    static void describe(TypeBuilder<Label>& type);
    std::string text;
    FontPtr font;  // none: the renderer's default
    // Above 0: the label stands in the world at its object, each pixel of its
    // text this many metres across (times the object's scale), and reads left
    // to right from whichever side it is seen.
    float worldPixelSize = 0;
};

}  // namespace bookar
