#pragma once
// Fits an object seen by a perspective camera into that camera's view: it is scaled so
// that what it shows, `size` in its own units at its authored scale, fills
// `fill` of the view at its distance, whichever of width and height is
// tighter; with `screenAspect` it is also stretched across so that it has
// the screen's proportions, as a picture of the screen does. Fitted before
// each frame is drawn, so a resized screen takes effect at once.
#include "platform/base/math.h"
#include "platform/base/ref.h"
#include "platform/core/component.h"

namespace bookar {

class Camera;

class ViewFit : public Component {
public:
    static void describe(TypeBuilder<ViewFit>& type);

    Ref<Camera> camera;
    Vec2 size{1, 1};
    float fill = 0.8f;
    bool screenAspect = false;

    void fit();
    void onCreate() override;
    void onStart() override { fit(); }
    void onLateFrame() override { fit(); }

private:
    Vec3 authoredScale_{1, 1, 1};
};

}  // namespace bookar
