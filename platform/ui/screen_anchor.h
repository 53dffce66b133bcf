#pragma once
// Lays a screen-space control (or a group of them) out against the screen:
// its centre at a corner, an edge's middle or the centre of the screen, moved
// in by `offset`, at the screen's density. Sizes are points, a point being a
// pixel at 160 dpi, so a control keeps its size on the finger; a control or
// group whose `size` would not fit the screen with `margin` free at its
// edges is shrunk until it does. The object's position is in pixels from the
// screen's centre, as the UI camera sees it; it is laid out before each
// frame is drawn, so a resized screen takes effect at once.
#include <array>

#include "platform/base/math.h"
#include "platform/core/component.h"

namespace bookar {

enum class ScreenPoint { TopLeft, Top, TopRight, Left, Centre, Right, BottomLeft, Bottom, BottomRight };

template <>
struct EnumNames<ScreenPoint> {
    static constexpr std::array names{"TopLeft", "Top",        "TopRight", "Left",       "Centre",
                                      "Right",   "BottomLeft", "Bottom",   "BottomRight"};
};

class ScreenAnchor : public Component {
public:
    static void describe(TypeBuilder<ScreenAnchor>& type);

    ScreenPoint anchor = ScreenPoint::Centre;
    // Points from the anchor towards the screen's inside; along a centred
    // axis, from the centre (x to the right, y up).
    Vec2 offset{0, 0};
    // The points the control spans at its own scale; zero: never shrunk.
    Vec2 size{0, 0};
    float margin = 8;  // points

    // The scale given to the object's own: the density, or less to fit.
    float scale() const;
    void layOut();

    void onCreate() override;
    void onStart() override { layOut(); }
    void onLateFrame() override { layOut(); }

private:
    Vec3 authoredScale_{1, 1, 1};
};

}  // namespace bookar
