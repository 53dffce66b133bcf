#pragma once
// Starts the object's default animation clip `delay` seconds into its
// timeline; nothing is postponed.
#include "platform/core/component.h"

namespace bookar {

class AnimationDelay : public Component {
public:
    static void describe(TypeBuilder<AnimationDelay>& type);
    float delay = 30;
    void onStart() override;
};

}  // namespace bookar
