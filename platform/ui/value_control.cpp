/*
 * Stores a control's new value and then tells its target by handler name. The value is written
 * before the call, so a handler that reads the control finds the new state.
 */
#include "platform/ui/value_control.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace bookar {
namespace {

void notify(Component& control, const Ref<GameObject>& target, const std::string& handler, MessageArgument value) {
    // Returning here also means that a control without a handler needs no target.
    if (handler.empty()) return;
    control.engine().world.guarded(control, [&] { control.engine().sendMessage(*target, handler, value); });
}

}  // namespace

void Slider::describe(TypeBuilder<Slider>& type) {
    type.name("Slider").field("value", &Slider::value).field("target", &Slider::target).field("handler", &Slider::handler);
}

void Slider::setValue(float newValue) {
    newValue = std::clamp(newValue, 0.0f, 1.0f);
    // Compared after clamping: setting 1.4 on a slider already at 1 notifies nobody.
    if (newValue == value) return;
    value = newValue;
    notify(*this, target, handler, value);
}

void Toggle::describe(TypeBuilder<Toggle>& type) {
    type.name("Toggle").field("isOn", &Toggle::isOn).field("target", &Toggle::target).field("handler", &Toggle::handler);
}

void Toggle::setIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    notify(*this, target, handler, isOn);
}

}  // namespace bookar
