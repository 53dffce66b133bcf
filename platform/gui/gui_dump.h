#pragma once
// The GUI's draw list as JSON, for `bookar run --gui-dump FILE`: an array
// with one entry per item in the order drawn,
//
//   {"kind": "label", "rect": [10, 10, 400, 42], "screen": [10, 10, 400, 42],
//    "corners": [[10, 10], [410, 10], [410, 52], [10, 52]],
//    "text": "France, Europe", "style": "100percent/LabelStyle"}
//
// "kind" is "texture", "label" or "textField"; "rect" is in GUI units as
// drawn, "screen" the screen rectangle (pixels from the top left) holding
// the "corners" after the GUI matrix. A texture gives "texture" (its
// resource path); labels and text fields give "text" and "style" (null for
// none); a text field also "controlName" and "focused".
#include <string>

#include "platform/gui/gui_draw_list.h"

namespace bookar {

std::string guiDrawListJson(const GuiDrawList& list);

}  // namespace bookar
