/*
 * Registers the style field by name, so that scene data can fill it in.
 */
#include "shell/SingleGUIStyle.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace bookar {

void SingleGUIStyle::describe(TypeBuilder<SingleGUIStyle>& type) {
    type.name("SingleGUIStyle").field("style", &SingleGUIStyle::style);
}

}  // namespace bookar
