#pragma once
// The UI toolkit's touch event system, run after input each frame.
//
// A touch that begins is cast into the physics scene from each enabled
// camera on an active object, highest depth first (equal depths in scene
// order), through the touch's screen point, on the layers of the camera's
// culling mask except "ignore ray casts", up to its far clip. The first
// camera whose ray hits a collider handles the touch: that collider's
// object receives the touch's press, every later movement of it as a drag
// and its end as a release (TouchEvents). A touch that goes missing from
// the input without ending is released too, as cancelled.
//
// The release is also a click only where the touch's camera still sees the
// pressed object under it, so a finger that slides off a button lets it go
// unpressed; and only as the touch's click rule allows: Always by default; a
// handler may set the current touch's rule to BasedOnMovement, and the
// release is then a click only while the touch never strayed more than the
// click threshold from where it went down: a tenth of an inch (the screen's
// dpi / 10 pixels, 16 at 160 dpi). A cancelled touch is never a click.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/base/math.h"
#include "platform/base/ref.h"
#include "platform/base/system.h"
#include "platform/physics/raycast_hit.h"
#include "platform/services/input.h"

namespace bookar {

class Camera;
class Engine;
class GameObject;

enum class ClickRule { Always, BasedOnMovement, Never };

// A touch the toolkit follows, from its press to its release.
struct UiTouch {
    int fingerId = 0;
    Vec2 position{0, 0};       // now, in screen pixels
    Vec2 delta{0, 0};          // moved since the last frame
    Vec2 pressPosition{0, 0};  // where it went down
    float farthest = 0;        // the largest distance from there it reached, in pixels
    Vec3 pressPoint{0, 0, 0};  // where the press ray hit the collider, in world space
    Ref<Camera> camera;        // the camera that handles it
    Ref<GameObject> target;    // the object it was pressed on
    ClickRule clickRule = ClickRule::Always;
};

class UiEvents : public System {
public:
    explicit UiEvents(Engine& engine);
    void run(Phase phase) override;

    // The touch whose event is being delivered; null outside a delivery.
    UiTouch* currentTouch() { return current_; }
    // The world point where the last press ray hit a collider.
    Vec3 lastPressPoint() const { return lastPressPoint_; }
    // Pixels a touch may stray and still click under BasedOnMovement.
    float clickThreshold() const;

private:
    void press(const Touch& touch);
    void release(UiTouch& touch, bool cancelled);
    // The nearest collider the camera's ray through the point hits, on the
    // layers it sees; none outside its rectangle.
    std::optional<RaycastHit> hitAt(const Camera& camera, Vec2 screenPoint);
    bool endsOnTarget(const UiTouch& touch);
    template <class Deliver>
    void deliver(UiTouch& touch, Deliver&& event);

    Engine& engine_;
    std::vector<UiTouch> held_;
    std::vector<Camera*> cameras_;
    UiTouch* current_ = nullptr;
    Vec3 lastPressPoint_{0, 0, 0};
};

}  // namespace bookar
