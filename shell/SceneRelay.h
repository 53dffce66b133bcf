#pragma once
// A relay: before its first frame it loads `AndroidScene` at once, so a scene
// holding one is shown for at most one frame. `loader` and `betweenloader`
// are the names the scenes give it.
#include <string>

#include "platform/core/component.h"

namespace bookar {

class SceneRelay : public Component {
public:
    std::string AndroidScene;
    void onStart() override;
};

class loader : public SceneRelay {
public:
    static void describe(TypeBuilder<loader>& type);
};

class betweenloader : public SceneRelay {
public:
    static void describe(TypeBuilder<betweenloader>& type);
};

}  // namespace bookar
