#pragma once
// A fixed local offset: when created, the object moves to `repositionValue`
// in its parent's space.
#include "platform/base/math.h"
#include "platform/core/component.h"

namespace bookar {

class AndroidRepositioning : public Component {
public:
    static void describe(TypeBuilder<AndroidRepositioning>& type);
    Vec3 repositionValue{0, 0, 0};
    void onCreate() override;
};

}  // namespace bookar
