#pragma once
// Counts the passes of "Earth_NEW" through this object's trigger volume in
// `day`, which the label `counter` shows each frame.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/ui/label.h"

namespace bookar {

class collisionCounter : public Component {
public:
    static void describe(TypeBuilder<collisionCounter>& type);
    Ref<Label> counter;
    int32_t day = 0;
    void onFrame() override;
    void onTriggerEnter(Collider& other) override;
};

}  // namespace bookar
