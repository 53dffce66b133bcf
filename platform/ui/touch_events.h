#pragma once
// The UI toolkit's touch events, as a widget's components hear them. A
// component on an object with a collider implements the ones it needs:
//
//   OnPress(true)   a touch went down on the collider (see UiEvents)
//   OnDrag(delta)   that touch moved, by delta pixels since the last frame
//   OnPress(false)  that touch ended (or was lost)
//   OnClick()       after OnPress(false), when the touch counts as a click
//
// Each is delivered to every component of the object that implements it,
// enabled or not; a component that should not react while disabled checks
// that itself.
#include "platform/base/math.h"

namespace bookar {

class TouchEvents {
public:
    virtual ~TouchEvents() = default;
    virtual void OnPress(bool /*pressed*/) {}
    virtual void OnDrag(Vec2 /*delta*/) {}
    virtual void OnClick() {}
};

}  // namespace bookar
