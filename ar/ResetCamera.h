#pragma once
// Before a content scene's first frame: closes the loading dialog that the
// page scene loader left up, and puts the main camera at the origin,
// unrotated.
#include "platform/core/component.h"

namespace bookar {

class ResetCamera : public Component {
public:
    static void describe(TypeBuilder<ResetCamera>& type);
    void onCreate() override;
    void onStart() override;

private:
    Ref<GameObject> ARCamera_;  // the object tagged "MainCamera"
};

}  // namespace bookar
