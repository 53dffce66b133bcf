/*
 * Adds the concrete touch components to the registry. DragSpinner has no entry, since it only
 * serves as the base of the two spinners and has a protected constructor.
 */
#include "touch/touch_components.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "touch/DraggableObjectSpinner.h"
#include "touch/DraggableObjectSpinnerYlocked.h"
#include "touch/ZenuJoystickNew.h"
#include "touch/ZoomPitch.h"

namespace bookar {

void registerTouchComponents(Registry& registry) {
    registry.add<DraggableObjectSpinner>();
    registry.add<DraggableObjectSpinnerYlocked>();
    registry.add<ZoomPitch>();
    registry.add<ZenuJoystickNew>();
}

}  // namespace bookar
