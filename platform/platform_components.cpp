/*
 * Adds the animation and label component types to the registry passed in.
 */
#include "platform/platform_components.h"

#include "platform/animation.h"
#include "platform/label.h"
#include "platform/registry.h"

namespace bookar {

void registerPlatformComponents(Registry& registry) {
    registry.add<Animation>();
    registry.add<Label>();
}

}  // namespace bookar
