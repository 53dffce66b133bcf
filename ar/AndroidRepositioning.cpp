/*
 * Overwrites the object's local position once, at creation; the position it had before is not
 * added in, and nothing here reapplies the value later.
 */
#include "ar/AndroidRepositioning.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace bookar {

void AndroidRepositioning::describe(TypeBuilder<AndroidRepositioning>& type) {
    type.name("AndroidRepositioning").field("repositionValue", &AndroidRepositioning::repositionValue);
}

void AndroidRepositioning::onCreate() { transform().localPosition = repositionValue; }

}  // namespace bookar
