#pragma once
// An on-screen thumb stick made of a UI-toolkit widget: the reader presses
// the knob (this object, with a collider), drags it within `radius` of its
// parent's origin, and `position` gives the knob's offset from its rest
// place divided by `radius`, per axis; on release the knob springs back and
// `position` is (0, 0). There is no dead zone.
//
// The finger is followed on the plane facing -Z through the press point: a
// drag moves the knob by the finger's travel on that plane, scaled by
// `scale` in the knob's own axes, never along world Z (nor world X with
// `horizontalLock`).
#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/ui/touch_events.h"

namespace bookar {

class ZenuJoystickNew : public Component, public TouchEvents {
public:
    static void describe(TypeBuilder<ZenuJoystickNew>& type);

    float radius = 2;  // in the parent's local units; also the divisor of the output
    Vec3 scale{1, 1, 1};
    Vec2 position{0, 0};  // output: the stick value
    bool horizontalLock = false;

    void onStart() override;
    // From the UI toolkit; nothing happens while disabled or inactive.
    void OnPress(bool pressed) override;
    void OnDrag(Vec2 delta) override;  // the delta is not used: the touch's position is reprojected

private:
    Vec3 planeNormal_{0, 0, -1};
    Vec3 planePoint_{0, 0, 0};
    Vec3 mLastPos_{0, 0, 0};  // the finger's last world point on the plane
    Vec3 center_{0, 0, 0};    // the knob's rest place (local)
};

}  // namespace bookar
