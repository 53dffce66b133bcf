#pragma once
// Keeps its object (with its root and everything under it) alive across all
// later scene loads.
#include "platform/core/component.h"

namespace bookar {

class NoDestroy : public Component {
public:
    static void describe(TypeBuilder<NoDestroy>& type);
    void onStart() override;
};

}  // namespace bookar
