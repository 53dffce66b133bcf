/*
 * Makes a fixed scene change from onStart; describe exposes no field, so scene data cannot alter
 * the target.
 */
#include "shell/NativeLoader_Cleaner.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace bookar {

void NativeLoader_Cleaner::describe(TypeBuilder<NativeLoader_Cleaner>& type) {
    type.name("NativeLoader_Cleaner");
}

void NativeLoader_Cleaner::onStart() { engine().scenes.load("mainLoader"); }

}  // namespace bookar
