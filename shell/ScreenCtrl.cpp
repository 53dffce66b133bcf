/*
 * Works out where immediate-mode GUI elements go on screens of different size and density.
 * onCreate settles currentLevel, which selects the scale and the folder; onFrame then keeps
 * matrixCenter and matrix up to date. The rectangle methods subtract matrixCenter from screen
 * positions, so their results are meant to be drawn with matrix set on the GUI, as onGui does. A
 * static pointer gives other code access through instance().
 */
#include "shell/ScreenCtrl.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/world.h"
#include "platform/gui/gui.h"

namespace bookar {

namespace {

// Vectors closer than this count as equal.
bool same(Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-5f; }

// to_chars without a precision writes the fewest characters that read back as the same float, such
// as "160" for 160.0f. It adds no terminator, hence the end pointer.
std::string shortest(float value) {
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

}  // namespace

// Filled on demand by instance(), not by onCreate.
ScreenCtrl* ScreenCtrl::s_Instance = nullptr;

// Follows the current rounding mode; in the default one 562.5 gives 562 and 563.5 gives 564.
float nearest(float v) { return std::nearbyint(v); }

void ScreenCtrl::describe(TypeBuilder<ScreenCtrl>& type) {
    type.name("ScreenCtrl")
        .field("dpi", &ScreenCtrl::dpi)
        .field("resourcePath", &ScreenCtrl::resourcePath)
        .field("scaleFactor", &ScreenCtrl::scaleFactor)
        .field("currentLevel", &ScreenCtrl::currentLevel)
        .field("centerMatrixOnScreen", &ScreenCtrl::centerMatrixOnScreen)
        .field("matrix", &ScreenCtrl::matrix)
        .field("matrixAngle", &ScreenCtrl::matrixAngle)
        .field("matrixCenter", &ScreenCtrl::matrixCenter)
        .field("matrixCenterOffset", &ScreenCtrl::matrixCenterOffset)
        .field("matrixScale", &ScreenCtrl::matrixScale)
        .field("showDebugInfo", &ScreenCtrl::showDebugInfo);
}

ScreenCtrl* ScreenCtrl::instance(Engine& engine) {
    // Held only while alive (onDestroy lets go), and only for its own engine.
    if (s_Instance && &s_Instance->engine() == &engine) return s_Instance;
    s_Instance = engine.world.findObjectOfType<ScreenCtrl>();
    if (!s_Instance)
        engine.log.error("Could not locate an ScreenCtrl object. You have to have exactly one ScreenCtrl in the scene.");
    return s_Instance;
}

// at() throws std::out_of_range for a level without an entry, so scaleFactor and resourcePath need
// at least as many entries as dpi.
float ScreenCtrl::ScaleFactor() const { return scaleFactor.at(static_cast<size_t>(currentLevel)); }

const std::string& ScreenCtrl::ResourcePath() const { return resourcePath.at(static_cast<size_t>(currentLevel)); }

// baseRect's position is the offset of its centre from the screen centre, before scaling. With
// scale 2, a 1080 wide screen and matrixCenter.x 540, x 10 and width 100 give 540 - 540 + (10 -
// 50) * 2 = -80 and width 200, so the centre lands at 20.
Rect ScreenCtrl::ScaledRectCenter(const Rect& baseRect) const {
    const float s = ScaleFactor();
    const Screen& screen = engine().app.screen;
    return {nearest(screen.width * 0.5f) - matrixCenter.x + (baseRect.x - nearest(baseRect.width * 0.5f)) * s,
            nearest(screen.height * 0.5f) - matrixCenter.y + (baseRect.y - nearest(baseRect.height * 0.5f)) * s,
            baseRect.width * s, baseRect.height * s};
}

Rect ScreenCtrl::ScaledRectCenter(float xDistanceFromCorner, float yDistanceFromCorner, float width,
                                  float height) const {
    return ScaledRectCenter(Rect{xDistanceFromCorner, yDistanceFromCorner, width, height});
}

// The position is the gap to the right and bottom edges, scaled like the size. At scale 1 on a
// 1080 wide screen centred at 540, x 5 and width 200 give 1080 - 540 - 205 = 335.
Rect ScreenCtrl::ScaledRectBottomRight(const Rect& baseRect) const {
    const float s = ScaleFactor();
    const Screen& screen = engine().app.screen;
    return {screen.width - matrixCenter.x - (baseRect.x + baseRect.width) * s,
            screen.height - matrixCenter.y - (baseRect.y + baseRect.height) * s, baseRect.width * s,
            baseRect.height * s};
}

Rect ScreenCtrl::ScaledRectBottomRight(float xDistanceFromCorner, float yDistanceFromCorner, float width,
                                       float height) const {
    return ScaledRectBottomRight(Rect{xDistanceFromCorner, yDistanceFromCorner, width, height});
}

Rect ScreenCtrl::ScaledRectTopLeft(float x, float y, float width, float height) const {
    const float s = ScaleFactor();
    return {x * s - matrixCenter.x, y * s - matrixCenter.y, width * s, height * s};
}

// No scale factor here, because the size is already in screen pixels.
Rect ScreenCtrl::FullScreenRect() const {
    const Screen& screen = engine().app.screen;
    return {-matrixCenter.x, -matrixCenter.y, static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

void ScreenCtrl::onCreate() {
    const Screen& screen = engine().app.screen;
    engine().log.info("ScreenCtrl: " + std::to_string(screen.width) + "x" + std::to_string(screen.height) + " @ " +
                      shortest(screen.dpi) + " dpi");
    // A density of 1 or less means the screen does not report one.
    if (screen.dpi > 1) {
        // The last entry below the screen's density wins, so dpi must ascend. With {0, 210}, a
        // density of 210 stays at level 0 and 211 takes level 1.
        for (size_t i = 0; i < dpi.size(); ++i)
            if (screen.dpi > dpi[i]) currentLevel = static_cast<int32_t>(i);
    }
}

// The centre is settled first because the matrix is built from it. The saved screen size starts at
// zero, so the first frame with a real size centres the matrix.
void ScreenCtrl::onFrame() {
    const Screen& screen = engine().app.screen;
    if (screen.width != savedScreenWidth_ || screen.height != savedScreenHeight_ ||
        !same(matrixCenterOffset, prevMatrixCenterOffset_)) {
        if (centerMatrixOnScreen) {
            matrixCenter.x = nearest(screen.width * 0.5f) + matrixCenterOffset.x;
            matrixCenter.y = nearest(screen.height * 0.5f) + matrixCenterOffset.y;
        }
        savedScreenWidth_ = screen.width;
        savedScreenHeight_ = screen.height;
        prevMatrixCenterOffset_ = matrixCenterOffset;
    }
    if (matrixAngle != prevMatrixAngle_) quat_ = angleAxis(matrixAngle, axis::forward);
    if (matrixAngle != prevMatrixAngle_ || !same(matrixCenter, prevMatrixCenter_) ||
        !same(matrixScale, prevMatrixScale_)) {
        // Read from right to left: points are scaled, then rotated, then moved, so the GUI origin
        // lands exactly on matrixCenter.
        matrix = glm::translate(Mat4(1.0f), matrixCenter) * glm::mat4_cast(quat_) * glm::scale(Mat4(1.0f), matrixScale);
        prevMatrixAngle_ = matrixAngle;
        prevMatrixCenter_ = matrixCenter;
        prevMatrixScale_ = matrixScale;
    }
}

void ScreenCtrl::onGui() {
    if (!showDebugInfo) return;
    Gui& gui = engine().system<Gui>();
    gui.setMatrix(matrix);
    const Screen& screen = engine().app.screen;
    char text[96];
    std::snprintf(text, sizeof text, "%dx%dpx @ %.2f dpi", screen.width, screen.height, static_cast<double>(screen.dpi));
    debugText_.assign(text);
    gui.label(ScaledRectBottomRight(5, 5, 200, 40), debugText_, nullptr);
}

void ScreenCtrl::onDestroy() {
    // Another instance being destroyed must not clear the pointer to the one held.
    if (s_Instance == this) s_Instance = nullptr;
}

}  // namespace bookar
