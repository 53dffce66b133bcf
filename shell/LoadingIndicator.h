#pragma once
// A spinning picture drawn with the immediate-mode GUI, sized and placed
// through the scene's ScreenCtrl. Its angle follows the clock, so it does
// not restart when shown again.
#include "platform/base/rotation.h"
#include "platform/core/component.h"
#include "platform/render/texture.h"

namespace bookar {

class LoadingIndicator : public Component {
public:
    static void describe(TypeBuilder<LoadingIndicator>& type);

    bool on = false;
    float speedFactor = 200;  // degrees per second
    // Replaced before the first frame by the picture of the same name in the
    // density folder of the scene's ScreenCtrl.
    TexturePtr loadingIndicatorTex;

    // Centre at `pos` (unscaled GUI units from the screen's top-left corner).
    void Show();
    void Show(Vec2 pos);
    void Hide();

    void onStart() override;
    void onGui() override;

private:
    Quat quat_ = identityRotation();
    Mat4 matrix_{1.0f};
    Rect texRect_{0, 0, 32, 32};
    Vec2 offset_{0, 0};
};

}  // namespace bookar
