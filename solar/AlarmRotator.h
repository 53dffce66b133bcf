#pragma once
// A rotating alarm light: each frame the object turns about its own up axis
// at 400 degrees a second, and its siren light (the first light on it or
// below it) shines at the ping-pong of the frame's duration times 100 within
// 0 to 20, so a steady frame rate gives a steady intensity.
#include "platform/core/component.h"
#include "platform/render/light.h"

namespace bookar {

class AlarmRotator : public Component {
public:
    static void describe(TypeBuilder<AlarmRotator>& type);
    void onStart() override;
    void onFrame() override;

private:
    Ref<Light> sirenLight_;
};

// `value` folded back and forth into 0 … `length`.
float pingPong(float value, float length);

}  // namespace bookar
