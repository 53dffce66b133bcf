#pragma once
// Boot relay: loads the next scene in the background before its first frame.
#include <string>

#include "platform/core/component.h"

namespace bookar {

class loadScene : public Component {
public:
    static void describe(TypeBuilder<loadScene>& type);
    std::string sceneToLoad = "CountryLoader";
    void onStart() override;
};

}  // namespace bookar
