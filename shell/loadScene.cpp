#include "shell/loadScene.h"

namespace bookar {

void loadScene::describe(TypeBuilder<loadScene>& type) {
    type.name("loadScene").field("sceneToLoad", &loadScene::sceneToLoad);
}

void loadScene::onStart() { engine().scenes.loadInBackground(sceneToLoad); }

}  // namespace bookar
