#pragma once
// Turns a back wheel about the world X axis with its front wheel.
#include "platform/core/component.h"

namespace bookar {

class backWheelRotation : public Component {
public:
    static void describe(TypeBuilder<backWheelRotation>& type);

    Ref<GameObject> FrontWheel;

    void onFrame() override;
};

}  // namespace bookar
