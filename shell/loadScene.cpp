/*
 * Starts a background load of sceneToLoad at start; the registered field lets scene data replace
 * the default name.
 */
#include "shell/loadScene.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace bookar {

void loadScene::describe(TypeBuilder<loadScene>& type) {
    type.name("loadScene").field("sceneToLoad", &loadScene::sceneToLoad);
}

void loadScene::onStart() { engine().scenes.loadInBackground(sceneToLoad); }

}  // namespace bookar
