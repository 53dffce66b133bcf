/*
 * Loads the scene named by AndroidScene at start. onStart sits in the shared base, while each
 * derived type registers its own name and the inherited field.
 */
#include "shell/SceneRelay.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace bookar {

void SceneRelay::onStart() { engine().scenes.load(AndroidScene); }

void loader::describe(TypeBuilder<loader>& type) {
    type.name("loader").field("AndroidScene", &loader::AndroidScene);
}

void betweenloader::describe(TypeBuilder<betweenloader>& type) {
    type.name("betweenloader").field("AndroidScene", &betweenloader::AndroidScene);
}

}  // namespace bookar
