#pragma once
// A UI-toolkit button. A press calls the handler named `handler` on the
// `target` object, with the button's own object as the sender. With a
// collider on its object, a touch that clicks it (UiEvents) presses it.
#include <string>

#include "platform/base/ref.h"
#include "platform/core/component.h"
#include "platform/ui/touch_events.h"

namespace bookar {

class GameObject;

class Button : public Component, public TouchEvents {
public:
    static void describe(TypeBuilder<Button>& type);

    Ref<GameObject> target;
    std::string handler;

    // A press on a disabled button or an inactive object does nothing.
    void press();
    void OnClick() override { press(); }
};

}  // namespace bookar
