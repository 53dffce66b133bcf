#pragma once
// The UI toolkit's value controls. When the value changes, the handler named
// `handler` (if any) is called on `target` with the new value.
//
// With a collider on its object they answer touches (UiEvents): a slider
// takes the value under the finger when it goes down and while it drags, a
// toggle flips on each click.
#include <string>

#include "platform/base/math.h"
#include "platform/base/ref.h"
#include "platform/core/component.h"
#include "platform/ui/touch_events.h"

namespace bookar {

class GameObject;

// A horizontal slider from 0 to 1 along its track, which is `size` pixels
// wide and high and centred on its object. Its `thumb` (if any) is placed
// along the track where the value is.
class Slider : public Component, public TouchEvents {
public:
    static void describe(TypeBuilder<Slider>& type);

    float value = 0.0f;
    Ref<GameObject> target;
    std::string handler;
    Vec2 size{200, 40};
    Ref<GameObject> thumb;

    // Clamps to 0..1; a change notifies the target.
    void setValue(float newValue);

    void onStart() override { placeThumb(); }
    void OnPress(bool pressed) override;
    void OnDrag(Vec2 delta) override;

private:
    void placeThumb();
    void followTouch();
};

// A toggle; its `checkmark` (if any) is active while it is on.
class Toggle : public Component, public TouchEvents {
public:
    static void describe(TypeBuilder<Toggle>& type);

    bool isOn = false;
    Ref<GameObject> target;
    std::string handler;
    Ref<GameObject> checkmark;

    void setIsOn(bool on);

    void onStart() override { showCheckmark(); }
    void OnClick() override;

private:
    void showCheckmark();
};

}  // namespace bookar
