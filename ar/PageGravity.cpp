/*
 * Rewrites the physics gravity from the object's rotation on every fixed step, between a save on
 * enabling and a restore on disabling.
 */
#include "ar/PageGravity.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/physics/physics.h"

namespace bookar {

void PageGravity::describe(TypeBuilder<PageGravity>& type) {
    type.name("PageGravity").field("strength", &PageGravity::strength);
}

void PageGravity::onEnable() {
    // Must be saved first, since onFixedStep overwrites the gravity at once.
    before_ = engine().system<Physics>().gravity;
    onFixedStep();
}

void PageGravity::onFixedStep() { engine().system<Physics>().gravity = transform().rotation() * Vec3(0, -strength, 0); }

void PageGravity::onDisable() {
    if (before_) engine().system<Physics>().gravity = *before_;
    before_.reset();
}

}  // namespace bookar
