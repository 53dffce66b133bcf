/*
 * Hands the component's own object to the engine at start; describe registers the type name alone.
 */
#include "shell/NoDestroy.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace bookar {

void NoDestroy::describe(TypeBuilder<NoDestroy>& type) { type.name("NoDestroy"); }

void NoDestroy::onStart() { engine().keepAcrossLoads(gameObject()); }

}  // namespace bookar
