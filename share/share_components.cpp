/*
 * Adds the share screen's four component types to the given registry; a further component of this
 * screen needs its own line here.
 */
#include "share/share_components.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "share/CreateRenderTexture.h"
#include "share/GrabRenderTexture.h"
#include "share/shareController.h"
#include "share/snapShotLoader.h"

namespace bookar {

void registerShareComponents(Registry& registry) {
    registry.add<shareController>();
    registry.add<snapShotLoader>();
    registry.add<CreateRenderTexture>();
    registry.add<GrabRenderTexture>();
}

}  // namespace bookar
