/*
 * Loads the scene named in its described field as soon as it starts.
 */
#include "shell/loader.h"

namespace bookar {

void loader::describe(TypeBuilder<loader>& type) {
    type.name("loader").field("AndroidScene", &loader::AndroidScene);
}

void loader::onStart() { engine().scenes.load(AndroidScene); }

}  // namespace bookar
