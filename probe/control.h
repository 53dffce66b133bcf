#pragma once
// The flight over the landscape: a stick pushed left turns the land under
// the plane and banks the plane by the stick's height; any other stick does
// nothing, so the plane keeps its last bank.
#include "platform/base/math.h"
#include "platform/core/component.h"

namespace bookar {

class GameObject;
class ZenuJoystickNew;

class control : public Component {
public:
    static void describe(TypeBuilder<control>& type);

    Ref<ZenuJoystickNew> Joystick;
    Ref<GameObject> Land;
    Ref<GameObject> MarsPlane;
    float horizRotate = 0;  // the plane's bank, at most 28 either way
    float movementZ = 0;    // this frame's sideways stick
    Vec3 joystickPositionX{0, 0, 0};

    void onFrame() override;
};

}  // namespace bookar
