/*
 * Turns the object with the camera each frame.
 */
#include "ar/CameraFacingBillboard.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace bookar {

void CameraFacingBillboard::describe(TypeBuilder<CameraFacingBillboard>& type) {
    type.name("CameraFacingBillboard").field("m_Camera", &CameraFacingBillboard::m_Camera);
}

void CameraFacingBillboard::onFrame() {
    const Quat view = m_Camera->transform().rotation();
    // The target lies one unit from the object itself, so only the camera's rotation matters, not
    // its position.
    transform().lookAt(transform().position() + view * Vec3(0, 0, -1), view * axis::up);
}

}  // namespace bookar
