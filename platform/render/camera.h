#pragma once
// A camera draws the renderers on the layers of its culling mask.
//
// Every enabled camera draws each rendered frame, in order of depth (lower
// first; equal depths in scene order), into its target texture or, without
// one, onto the screen, within its viewport rectangle.
#include "platform/base/layer_mask.h"
#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/render/render_texture.h"

namespace bookar {

class Renderer;
class World;

// What a camera clears before it draws: Skybox and SolidColor fill its
// viewport with the background colour (there is no sky box to draw) and
// clear the depth; Depth clears the depth only, so the camera draws over
// what the cameras before it drew; Nothing clears neither.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

template <>
struct EnumNames<CameraClearFlags> {
    static constexpr std::array names{"Skybox", "SolidColor", "Depth", "Nothing"};
};

class Camera : public Component {
public:
    static void describe(TypeBuilder<Camera>& type);
    LayerMask cullingMask;
    float depth = 0;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.192f, 0.302f, 0.475f, 1};
    // The viewport, as parts of the target's width and height from its
    // bottom left: x, y, width, height.
    Rect rect{0, 0, 1, 1};
    // Drawn into instead of the screen when set.
    RenderTexturePtr targetTexture;

    float fieldOfView = 60;  // vertical, degrees
    // An orthographic camera sees one world unit as one pixel of its
    // viewport, across and up, whatever the screen's size: the UI toolkit's
    // widgets are laid out in pixels from the screen's centre, so a UI camera
    // at the canvas's centre draws and hits them where the widgets are drawn.
    // The field of view is then unused.
    bool orthographic = false;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    // Camera space to clip space for a viewport of that width / height;
    // camera space looks along +Z with +Y up, as the engine's world does.
    Mat4 projectionMatrix(float aspect) const;
    // World space to camera space: the inverse of the camera's position and
    // rotation (its scale is ignored).
    Mat4 worldToCameraMatrix() const;

    // Between the screen (pixels from its bottom left, as touches give
    // them), the viewport (0 to 1 across the camera's rectangle) and the
    // world. A screen or viewport point's z is its distance in front of the
    // camera along its forward axis. The screen is the target texture's,
    // else the app's.
    Ray screenPointToRay(Vec2 screenPoint) const;  // from the near plane, through the point
    Vec3 screenToWorldPoint(Vec3 screenPoint) const;
    Vec3 worldToViewportPoint(Vec3 worldPoint) const;
    Vec3 worldToScreenPoint(Vec3 worldPoint) const;
    // The camera's rectangle on its screen, in pixels: left, bottom, width, height.
    Rect pixelRect() const;

    // Whether this camera draws the renderer now: both enabled on active
    // objects, and the renderer's object on one of the camera's layers.
    bool draws(const Renderer& renderer) const;
};

// The main camera: the first enabled camera on an active object tagged
// "MainCamera", or null.
Camera* mainCamera(const World& world);

}  // namespace bookar
