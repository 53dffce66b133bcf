#pragma once
// Keeps its object facing the main camera.
#include "platform/base/math.h"
#include "platform/core/component.h"

namespace bookar {

class LookAtCam : public Component {
public:
    static void describe(TypeBuilder<LookAtCam>& type);
    Vec3 v{0, 1, 0};  // the world's up while turning
    void onFrame() override;
};

}  // namespace bookar
