/*
 * Draws a turning texture in the GUI pass while it is switched on. Start measures the assigned
 * picture and swaps in the one from the ScreenCtrl's resource path; each pass then builds a matrix
 * from the clock, the centre and the offset.
 */
#include "shell/LoadingIndicator.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_resources.h"
#include "shell/ScreenCtrl.h"

namespace bookar {

void LoadingIndicator::describe(TypeBuilder<LoadingIndicator>& type) {
    type.name("LoadingIndicator")
        .field("on", &LoadingIndicator::on)
        .field("speedFactor", &LoadingIndicator::speedFactor)
        .field("loadingIndicatorTex", &LoadingIndicator::loadingIndicatorTex)
        .handler("Show", static_cast<void (LoadingIndicator::*)()>(&LoadingIndicator::Show))
        .handler("Hide", &LoadingIndicator::Hide);
}

void LoadingIndicator::Show() { Show(Vec2(0, 0)); }

void LoadingIndicator::Show(Vec2 pos) {
    offset_ = pos;
    on = true;
}

void LoadingIndicator::Hide() { on = false; }

void LoadingIndicator::onStart() {
    if (!loadingIndicatorTex) throwMissingReference("texture");
    // Measured before the swap, so the size stays that of the assigned picture whatever the
    // replacement's is; scaling is left to the ScreenCtrl.
    texRect_.width = static_cast<float>(loadingIndicatorTex->width);
    texRect_.height = static_cast<float>(loadingIndicatorTex->height);
    ScreenCtrl* screen = ScreenCtrl::instance(engine());
    if (!screen) return;
    loadingIndicatorTex = findTexture(engine().content, screen->ResourcePath() + resourceName(loadingIndicatorTex->path));
}

void LoadingIndicator::onGui() {
    if (!on) return;
    // Without a ScreenCtrl there is no centre or scale: nothing is drawn.
    ScreenCtrl* screen = ScreenCtrl::instance(engine());
    if (!screen) return;
    // At the default factor of 200 a full turn takes 360 / 200 = 1.8 seconds. The factor
    // multiplies the total time, so changing it while the picture shows makes the angle jump.
    quat_ = angleAxis(static_cast<float>(engine().time.time) * speedFactor, axis::forward);
    const Screen& size = engine().app.screen;
    // The offset is scaled, the centre is not: at a scale factor of 2, an offset of (10, 5) moves
    // the picture by (20, 10).
    const Vec3 t = screen->matrixCenter - Vec3(size.width * 0.5f, size.height * 0.5f, 0) +
                   Vec3(offset_.x, offset_.y, 0) * screen->ScaleFactor();
    // The right-hand factor applies first: the picture turns about the origin and is then moved.
    // The other order would swing the offset round in a circle.
    matrix_ = glm::translate(Mat4(1.0f), t) * glm::mat4_cast(quat_);
    Gui& gui = engine().system<Gui>();
    gui.setMatrix(matrix_);
    gui.drawTexture(screen->ScaledRectCenter(texRect_), loadingIndicatorTex);
}

}  // namespace bookar
