/*
 * Works out the screen rectangle an object is drawn in, or nothing when it is inactive, shows
 * nothing or has its centre off the screen. Widgets come first: their extent is laid around the
 * object's position. Only without any does rendererBounds project the meshes through the frontmost
 * camera. Both ways end in a pair of minimum and maximum corners, which drawnRect tests and turns
 * into a Rect.
 */
#include "platform/ui/drawn_rect.h"

#include <algorithm>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/renderer.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/texture_widget.h"

namespace bookar {
namespace {

// Grows `bounds` (min corner, max corner) by a point.
void include(std::optional<std::pair<Vec2, Vec2>>& bounds, Vec2 point) {
    // The first point sets both corners, so the origin does not slip into the bounds.
    if (!bounds) bounds.emplace(point, point);
    bounds->first = glm::min(bounds->first, point);
    bounds->second = glm::max(bounds->second, point);
}

// The widgets' extent in pixels, centred on the object.
std::optional<Vec2> widgetSize(const GameObject& object) {
    std::optional<Vec2> size;
    // The widgets share one centre, so the larger extent on each axis covers them: 100 × 20 and 40
    // × 60 give 100 × 60.
    auto grow = [&](Vec2 extent) { size = size ? glm::max(*size, extent) : extent; };
    const Vec3 scale = object.transform.lossyScale();
    for (const auto& component : object.components()) {
        if (!component->enabled()) continue;
        if (const auto* sprite = dynamic_cast<const Sprite*>(component.get())) {
            // A negative scale mirrors the sprite; abs keeps its extent positive.
            if (sprite->picture()) grow(glm::abs(sprite->size * Vec2(scale)));
        } else if (const auto* widget = dynamic_cast<const TextureWidget*>(component.get())) {
            if (widget->mainTexture) grow(glm::abs(widget->size * Vec2(scale)));
        } else if (const auto* label = dynamic_cast<const Label*>(component.get())) {
            // A zero extent still counts as a size, so an object with just a label takes the
            // widget path and yields an empty rectangle at its position.
            if (!label->text.empty()) grow({0, 0});  // drawn around its position, at its text's size
        }
    }
    return size;
}

// The frontmost camera that draws the renderer onto the screen.
const Camera* frontCamera(const Engine& engine, const Renderer& renderer) {
    const Camera* front = nullptr;
    engine.world.forEachObject([&](GameObject& object) {
        if (!object.activeInHierarchy()) return;
        for (const auto& component : object.components()) {
            const auto* camera = dynamic_cast<const Camera*>(component.get());
            // Cameras that render to a texture do not count. With equal depths the first one
            // visited stays, as the comparison is strict.
            if (camera && !camera->targetTexture && camera->draws(renderer) && (!front || camera->depth > front->depth))
                front = camera;
        }
    });
    return front;
}

// The renderers' mesh bounds as their cameras see them, in screen pixels.
std::optional<std::pair<Vec2, Vec2>> rendererBounds(const Engine& engine, const GameObject& object) {
    std::optional<std::pair<Vec2, Vec2>> bounds;
    for (const auto& component : object.components()) {
        const auto* renderer = dynamic_cast<const Renderer*>(component.get());
        if (!renderer || !renderer->isActiveAndEnabled()) continue;
        // The renderer's own mesh comes before the one of a MeshFilter on the same object.
        MeshPtr mesh = renderer->mesh;
        if (!mesh)
            if (const auto* filter = object.getComponent<MeshFilter>()) mesh = filter->mesh;
        const Camera* camera = mesh && !mesh->vertices.empty() ? frontCamera(engine, *renderer) : nullptr;
        if (!camera) continue;
        // Starting from the opposite extremes lets the first vertex set both corners.
        Vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
        for (const Vertex& vertex : mesh->vertices) {
            low = glm::min(low, vertex.position);
            high = glm::max(high, vertex.position);
        }
        const Mat4 toWorld = object.transform.localToWorld();
        // The bits of `corner` choose low or high per axis: 5 is binary 101, so high x, low y,
        // high z. Projecting the box instead of the vertices takes eight points per mesh, and the
        // result can be larger than the visible shape.
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 local(corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z);
            const Vec3 seen = camera->worldToScreenPoint(Vec3(toWorld * Vec4(local, 1)));
            // This gives up on the whole object, dropping bounds already gathered from other
            // renderers.
            if (seen.z <= 0) return std::nullopt;  // partly behind the camera: no rectangle to aim at
            include(bounds, Vec2(seen));
        }
    }
    return bounds;
}

}  // namespace

std::optional<Rect> drawnRect(const Engine& engine, const GameObject& object) {
    if (!object.activeInHierarchy()) return std::nullopt;
    const Screen& screen = engine.app.screen;
    const Vec2 screenSize(static_cast<float>(screen.width), static_cast<float>(screen.height));
    std::optional<std::pair<Vec2, Vec2>> bounds;
    if (const std::optional<Vec2> size = widgetSize(object)) {
        // Widget positions count from the middle of the screen: (0, 0) on an 800 × 600 screen
        // becomes (400, 300).
        const Vec2 centre = Vec2(object.transform.position()) + screenSize / 2.0f;
        bounds.emplace(centre - *size / 2.0f, centre + *size / 2.0f);
    } else {
        bounds = rendererBounds(engine, object);
    }
    if (!bounds) return std::nullopt;
    const Vec2 centre = (bounds->first + bounds->second) / 2.0f;
    // The centre alone decides, edges included, so the returned rectangle may reach past the
    // screen and is not clipped.
    if (centre.x < 0 || centre.y < 0 || centre.x > screenSize.x || centre.y > screenSize.y) return std::nullopt;
    return Rect{bounds->first.x, bounds->first.y, bounds->second.x - bounds->first.x, bounds->second.y - bounds->first.y};
}

}  // namespace bookar
