#pragma once
// The rover's elevator: its toggle raises it (clip "In") or lowers it (clip
// "Out"), cross-fading over 2 s.
#include "platform/core/component.h"

namespace bookar {

class GameObject;
class Toggle;

class lift : public Component {
public:
    static void describe(TypeBuilder<lift>& type);

    Ref<GameObject> elevator;  // carries the Animation with "In" and "Out"
    Ref<Toggle> elevatorCheck;

    void OnLift();
};

}  // namespace bookar
