#pragma once
// The UI toolkit's value controls. When the value changes, the handler named
// `handler` (if any) is called on `target` with the new value.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bookar {

class GameObject;

// A slider from 0 to 1.
class Slider : public Component {
public:
    static void describe(TypeBuilder<Slider>& type);

    float value = 0.0f;
    Ref<GameObject> target;
    std::string handler;

    // Clamps to 0..1; a change notifies the target.
    void setValue(float newValue);
};

class Toggle : public Component {
public:
    static void describe(TypeBuilder<Toggle>& type);

    bool isOn = false;
    Ref<GameObject> target;
    std::string handler;

    void setIsOn(bool on);
};

}  // namespace bookar
