/*
 * Turns an anchor point, an offset and a density scale into a position and a scale on the object's
 * transform. onCreate keeps the authored scale first; layOut then runs at start and in each late
 * frame. It works from the kept scale and the current screen, so repeated runs on the same screen
 * give the same result.
 */
#include "platform/ui/screen_anchor.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace bookar {

void ScreenAnchor::describe(TypeBuilder<ScreenAnchor>& type) {
    type.name("ScreenAnchor")
        .field("anchor", &ScreenAnchor::anchor)
        .field("offset", &ScreenAnchor::offset)
        .field("size", &ScreenAnchor::size)
        .field("margin", &ScreenAnchor::margin);
}

// layOut overwrites localScale, so scaling from the current value instead of this copy would
// compound frame after frame.
void ScreenAnchor::onCreate() { authoredScale_ = transform().localScale; }

float ScreenAnchor::scale() const {
    const Screen& screen = engine().app.screen;
    float s = screen.dpi / Screen::pointDpi;
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    // On a screen 400 pixels wide, a size of 184 with margin 8 caps the scale at 400 / 200 = 2.
    if (size.x > 0) s = std::min(s, w / (size.x + 2 * margin));
    if (size.y > 0) s = std::min(s, h / (size.y + 2 * margin));
    return s;
}

void ScreenAnchor::layOut() {
    const Screen& screen = engine().app.screen;
    // The enum runs in rows of three from the top: Right is 5, giving ax 1 and ay 0. Reordering it
    // would move controls.
    const int point = static_cast<int>(anchor);
    // -1, 0 or 1: left, centre or right; bottom, middle or top.
    const float ax = static_cast<float>(point % 3 - 1), ay = static_cast<float>(1 - point / 3);
    const float s = scale();
    // With half 540, s 2 and inward 20 this gives 500 on the right, -500 on the left and 40 when
    // centred.
    const auto along = [&](float side, float half, float inward) {
        return side == 0 ? inward * s : side * (half - inward * s);
    };
    Transform& t = transform();
    const Vec3 at = t.position();
    t.setPosition({along(ax, static_cast<float>(screen.width) / 2, offset.x),
                   along(ay, static_cast<float>(screen.height) / 2, offset.y), at.z});
    t.localScale = authoredScale_ * s;
}

}  // namespace bookar
