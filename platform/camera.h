#pragma once
// A camera: what the scene is seen through.
#include "platform/component.h"
#include "platform/registry.h"

namespace bookar {

class World;

class Camera : public Component {
public:
    static void describe(TypeBuilder<Camera>& type);
};

// The main camera: the first enabled camera on an active object tagged
// "MainCamera", or null.
Camera* mainCamera(const World& world);

}  // namespace bookar
