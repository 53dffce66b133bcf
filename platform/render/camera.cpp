/*
 * Turns a camera's settings and its object's position and rotation into matrices, rays and points,
 * and finds the main camera. The point conversions share pixelRect for the viewport in pixels and
 * halfExtent for the span of world it shows, so a change to either must suit both directions,
 * screen to world and back. The results are worked out anew at each call, so a new screen size or
 * field of view counts at once.
 */
#include "platform/render/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/renderer.h"

namespace bookar {

void Camera::describe(TypeBuilder<Camera>& type) {
    type.name("Camera")
        .field("cullingMask", &Camera::cullingMask)
        .field("depth", &Camera::depth)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("rect", &Camera::rect)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("orthographic", &Camera::orthographic)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane);
}

Mat4 Camera::projectionMatrix(float aspect) const {
    if (orthographic) {
        // The height comes from the viewport, the width from `aspect`: 480 pixels high at 4:3
        // gives 240 up and 320 across, a view of 640 by 480 world units.
        const float up = pixelRect().height / 2, across = up * aspect;
        return glm::orthoLH_NO(-across, across, -up, up, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    return glm::inverse(glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation()));
}

Rect Camera::pixelRect() const {
    float width = 0, height = 0;
    if (targetTexture) {
        width = static_cast<float>(targetTexture->width);
        height = static_cast<float>(targetTexture->height);
    } else {
        const Screen& screen = engine().app.screen;
        width = static_cast<float>(screen.width);
        height = static_cast<float>(screen.height);
    }
    return {rect.x * width, rect.y * height, rect.width * width, rect.height * height};
}

namespace {

// Half the view's extent across and up at one unit in front of the camera;
// for an orthographic camera at any distance, in world units.
Vec2 halfExtent(const Camera& camera, const Rect& pixels) {
    if (camera.orthographic) return {pixels.width / 2, pixels.height / 2};
    const float up = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const float aspect = pixels.height > 0 ? pixels.width / pixels.height : 1.0f;
    return {up * aspect, up};
}

// The point's place across the view, -1 to 1 on each axis.
Vec2 viewOffset(const Rect& pixels, Vec2 screenPoint) {
    // In a viewport 640 wide starting at 0, x = 480 gives 2 * 480 / 640 - 1 = 0.5, halfway from
    // the centre to the right edge.
    return {2 * (screenPoint.x - pixels.x) / pixels.width - 1, 2 * (screenPoint.y - pixels.y) / pixels.height - 1};
}

}  // namespace

Ray Camera::screenPointToRay(Vec2 screenPoint) const {
    const Rect pixels = pixelRect();
    const Vec2 across = viewOffset(pixels, screenPoint) * halfExtent(*this, pixels);
    const Quat turn = transform().rotation();
    if (orthographic)
        return {transform().position() + turn * Vec3(across.x, across.y, nearClipPlane), turn * Vec3(0, 0, 1)};
    const Vec3 alongView(across.x, across.y, 1);
    // alongView has z = 1, so scaling it by the near distance puts the origin on the near plane.
    // With a 90 degree square view, the middle of the right edge gives (1, 0, 1): at near 0.3 the
    // ray starts at (0.3, 0, 0.3) in camera space.
    return {transform().position() + turn * (alongView * nearClipPlane), glm::normalize(turn * alongView)};
}

Vec3 Camera::screenToWorldPoint(Vec3 screenPoint) const {
    const Rect pixels = pixelRect();
    // A perspective view widens with distance, so the offset grows with z; at z = 0 it shrinks to
    // the camera's own position.
    const Vec2 across =
        viewOffset(pixels, Vec2(screenPoint)) * halfExtent(*this, pixels) * (orthographic ? 1 : screenPoint.z);
    return transform().position() + transform().rotation() * Vec3(across.x, across.y, screenPoint.z);
}

Vec3 Camera::worldToViewportPoint(Vec3 worldPoint) const {
    const Vec3 seen = glm::inverse(transform().rotation()) * (worldPoint - transform().position());
    // Behind a perspective camera seen.z is negative, which mirrors x and y; callers must look at
    // the returned z before they use them.
    const Vec2 extent = halfExtent(*this, pixelRect()) * (orthographic ? 1 : seen.z);
    return {(seen.x / extent.x + 1) * 0.5f, (seen.y / extent.y + 1) * 0.5f, seen.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 worldPoint) const {
    const Rect pixels = pixelRect();
    const Vec3 viewport = worldToViewportPoint(worldPoint);
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

bool Camera::draws(const Renderer& renderer) const {
    return isActiveAndEnabled() && renderer.isActiveAndEnabled() && cullingMask.contains(renderer.gameObject().layer);
}

Camera* mainCamera(const World& world) {
    Camera* found = nullptr;
    world.forEachObject([&](GameObject& object) {
        // The walk over the objects goes on after a match, so `found` makes the later calls return
        // at once. A tagged object without an enabled camera leaves it null, and the search
        // continues.
        if (found || !object.activeInHierarchy() || object.tag != "MainCamera") return;
        // Walks the components in place: this runs every frame for some
        // components, and a vector of cameras would allocate each time.
        for (const auto& component : object.components()) {
            auto* camera = dynamic_cast<Camera*>(component.get());
            if (camera && camera->enabled()) {
                found = camera;
                return;
            }
        }
    });
    return found;
}

}  // namespace bookar
