#include "platform/ar/session_origin.h"
#include "platform/core/registry.h"

#include "platform/core/engine.h"

#include "platform/core/game_object.h"

namespace bookar {

void ARSessionOrigin::describe(TypeBuilder<ARSessionOrigin>& type) { type.name("ARSessionOrigin"); }

void ARSessionOrigin::makeContentAppearAt(Transform& content, Vec3 position, Quat rotation) {
    // The pose relative to the rig must become the content's: the new origin
    // is the content's pose, times the inverse of the target pose, times the
    // old origin. The scale of the rig stays.
    Transform& origin = transform();
    Quat turn = content.rotation() * glm::inverse(rotation);
    Vec3 newPosition = content.position() + turn * (origin.position() - position);
    Quat newRotation = glm::normalize(turn * origin.rotation());
    origin.setPosition(newPosition);
    origin.setRotation(newRotation);
}

}  // namespace bookar
