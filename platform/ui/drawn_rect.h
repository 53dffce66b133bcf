#pragma once
// Where an object is drawn on the screen, for input that aims at it by name.
#include <optional>

#include "platform/base/math.h"

namespace bookar {

class Engine;
class GameObject;

// The rectangle on the screen (pixels from its bottom left, as touches give
// them) that an active object is drawn in: its widgets' (a sprite or texture
// widget at its size, a label around its position, all centred on the
// object, which is laid out in pixels from the screen's centre), else its
// renderers' bounds as the frontmost camera that draws them on the screen
// sees them. None when nothing of the object is drawn, or when the centre of
// what is drawn lies off the screen.
std::optional<Rect> drawnRect(const Engine& engine, const GameObject& object);

}  // namespace bookar
