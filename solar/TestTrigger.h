#pragma once
// Counts the passes of "Earth" through this object's trigger volume: each
// one raises `day`, shows it on the label `counter` and logs
// "Passed Through" with the count.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/ui/label.h"

namespace bookar {

class TestTrigger : public Component {
public:
    static void describe(TypeBuilder<TestTrigger>& type);
    int32_t day = 0;
    Ref<Label> counter;
    void onTriggerEnter(Collider& other) override;
};

}  // namespace bookar
