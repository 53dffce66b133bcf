#pragma once
// Destroys its object `seconds` after the object is created: how a template
// gives its copies their lifetime (a puff of smoke, a spark).
#include "platform/core/component.h"

namespace bookar {

class DestroyAfter : public Component {
public:
    static void describe(TypeBuilder<DestroyAfter>& type);

    float seconds = 1;

    void onCreate() override;
};

}  // namespace bookar
