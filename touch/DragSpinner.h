#pragma once
// What the two drag spinners share: a model on an object with a collider
// that one finger turns, and that coasts on after the finger lifts, slowing
// by `friction` each frame. Everything is counted per frame in screen pixels
// and degrees, never scaled by the frame time.
//
// Three routines, started and stopped by name, make its states:
// LookForTouch waits for a finger that lands on any collider (a ray of 500
// units from `renderingCamera`); one frame later DragRotation follows the
// finger until it lifts; FreeSpin then coasts while LookForTouch waits again.
// A grab during coasting stops the coasting when the drag starts.
#include "platform/base/math.h"
#include "platform/base/ref.h"
#include "platform/core/component.h"
#include "platform/render/camera.h"
#include "platform/services/input.h"

namespace bookar {

class DragSpinner : public Component {
public:
    float friction = 0.85f;
    Ref<Camera> renderingCamera;  // the scene's main camera when left empty
    // Degrees per pixel: x turns vertical finger travel about world X, y
    // horizontal travel about world Y.
    Vec2 dragMultiplier{0.45f, 0.45f};

    void onCreate() override;
    void onFrame() override;

    Routine LookForTouch();
    Routine DragRotation();
    Routine FreeSpin();

protected:
    // Whether coasting turns about world Y alone.
    explicit DragSpinner(bool coastsAboutYOnly) : coastsAboutYOnly_(coastsAboutYOnly) {}

    // The fields and routines of a spinner type, under its name.
    template <class T>
    static void describeSpinner(TypeBuilder<T>& type, const char* name) {
        type.name(name)
            .field("friction", &T::friction)
            .field("renderingCamera", &T::renderingCamera)
            .field("dragMultiplier", &T::dragMultiplier)
            .routine("LookForTouch", &T::LookForTouch)
            .routine("DragRotation", &T::DragRotation)
            .routine("FreeSpin", &T::FreeSpin);
    }

private:
    // One pass over this frame's touches: whether a finger that went down hit a collider.
    bool touchLanded() const;

    bool coastsAboutYOnly_;
    Vec2 previousTouchPosition_{0, 0};  // where the last drag step saw the finger
    Vec2 velocity_{0, 0};               // y: degrees per frame about world Y; x: the negated rate about X
    float velocityMultiplier_ = 0.5f;
    Touch activeTouch_{0, TouchPhase::Began, {0, 0}, {0, 0}};  // the first touch of the last one-finger frame
    // Each routine's own flag that keeps it going.
    bool lookRunning_ = false, dragRunning_ = false, spinRunning_ = false;
};

}  // namespace bookar
