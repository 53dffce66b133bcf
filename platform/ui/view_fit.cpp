/*
 * Scales an object to fill a share of a camera's view at the object's depth. onCreate keeps the
 * authored scale; fit, run at start and in each late frame, multiplies it by a factor from the
 * current view. Unusable input leaves the last scale in place.
 */
#include "platform/ui/view_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/render/camera.h"

namespace bookar {

void ViewFit::describe(TypeBuilder<ViewFit>& type) {
    type.name("ViewFit")
        .field("camera", &ViewFit::camera)
        .field("size", &ViewFit::size)
        .field("fill", &ViewFit::fill)
        .field("screenAspect", &ViewFit::screenAspect);
}

void ViewFit::onCreate() { authoredScale_ = transform().localScale; }

void ViewFit::fit() {
    if (!camera || size.x <= 0 || size.y <= 0) return;
    const Rect view = camera->pixelRect();
    if (view.width <= 0 || view.height <= 0) return;
    const float aspect = view.width / view.height;
    const Transform& eye = camera->transform();
    // Depth along the camera's forward axis, not straight-line distance; it is negative behind the
    // camera, and the viewHeight check then stops the fit.
    const float distance = glm::dot(transform().position() - eye.position(), eye.forward());
    const float viewHeight = 2 * distance * std::tan(glm::radians(camera->fieldOfView) / 2);
    if (viewHeight <= 0) return;
    // A square size in a view of aspect 2 is stretched by 2, after which both limits below are
    // equal.
    const float stretch = screenAspect ? aspect / (size.x / size.y) : 1;
    // With view height 10, aspect 2, size 4 by 1, fill 0.8 and no stretch, the width is tighter:
    // 0.8 * min(5, 10) = 4, so it spans 16 of 20.
    const float k = fill * std::min(viewHeight * aspect / (size.x * stretch), viewHeight / size.y);
    transform().localScale = authoredScale_ * Vec3(k * stretch, k, 1);
}

}  // namespace bookar
