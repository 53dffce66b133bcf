/*
 * Describes the scene-name field and loads that scene in the start step, without any wait.
 */
#include "shell/betweenloader.h"

namespace bookar {

void betweenloader::describe(TypeBuilder<betweenloader>& type) {
    type.name("betweenloader").field("AndroidScene", &betweenloader::AndroidScene);
}

void betweenloader::onStart() { engine().scenes.load(AndroidScene); }

}  // namespace bookar
