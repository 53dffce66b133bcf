#pragma once

namespace bookar {
class Registry;
// The touch controls: the drag spinners, pinch zoom and the thumb stick.
void registerTouchComponents(Registry& registry);
}  // namespace bookar
