#pragma once
// A camera draws the renderers on the layers of its culling mask.
#include "platform/core/component.h"
#include "platform/render/layer_mask.h"

namespace bookar {

class Renderer;
class World;

class Camera : public Component {
public:
    static void describe(TypeBuilder<Camera>& type);
    LayerMask cullingMask;

    // Whether this camera draws the renderer now: both enabled on active
    // objects, and the renderer's object on one of the camera's layers.
    bool draws(const Renderer& renderer) const;
};

// The main camera: the first enabled camera on an active object tagged
// "MainCamera", or null.
Camera* mainCamera(const World& world);

}  // namespace bookar
