#pragma once
// The scene's screen utility for the immediate-mode GUI: picks a density
// level from the screen's dots per inch (a resource folder and a GUI scale),
// keeps a GUI matrix centred on the screen and places scaled rectangles
// relative to that centre.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/rotation.h"
#include "platform/core/component.h"

namespace bookar {

class ScreenCtrl : public Component {
public:
    static void describe(TypeBuilder<ScreenCtrl>& type);

    // One entry per level, ascending by density.
    std::vector<float> dpi{0, 210};
    std::vector<std::string> resourcePath{"100percent/", "200percent/"};
    std::vector<float> scaleFactor{1, 2};
    int32_t currentLevel = 0;
    bool centerMatrixOnScreen = true;
    Mat4 matrix{1.0f};  // translation matrixCenter, rotation matrixAngle, scale matrixScale
    float matrixAngle = 0;  // degrees about the screen normal
    Vec3 matrixCenter{0, 0, 0};
    Vec3 matrixCenterOffset{0, 0, 0};
    Vec3 matrixScale{1, 1, 1};
    bool showDebugInfo = false;

    // The scene's ScreenCtrl. While none is held (or the one held is gone)
    // each call searches the scene, and logs a warning when it finds none.
    static ScreenCtrl* instance(Engine& engine);

    float ScaleFactor() const;
    const std::string& ResourcePath() const;
    Rect ScaledRectCenter(const Rect& baseRect) const;
    Rect ScaledRectCenter(float xDistanceFromCorner, float yDistanceFromCorner, float width, float height) const;
    Rect ScaledRectBottomRight(const Rect& baseRect) const;
    Rect ScaledRectBottomRight(float xDistanceFromCorner, float yDistanceFromCorner, float width, float height) const;
    Rect ScaledRectTopLeft(float x, float y, float width, float height) const;
    Rect FullScreenRect() const;

    void onCreate() override;
    void onFrame() override;
    void onGui() override;
    void onDestroy() override;

private:
    float prevMatrixAngle_ = -1;
    Vec3 prevMatrixCenter_{0, 0, 0};
    Vec3 prevMatrixCenterOffset_{0, 0, 0};
    Vec3 prevMatrixScale_{0, 0, 0};
    Quat quat_ = identityRotation();
    int32_t savedScreenWidth_ = 0;
    int32_t savedScreenHeight_ = 0;
    std::string debugText_;

    static ScreenCtrl* s_Instance;
};

// v rounded to the nearest integer, an exact half to the even neighbour.
float nearest(float v);

}  // namespace bookar
