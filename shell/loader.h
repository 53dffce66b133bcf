#pragma once
// Relay: a scene holding it is shown for at most one frame, then replaced
// by `AndroidScene`.
#include <string>

#include "platform/engine.h"

namespace bookar {

class loader : public Component {
public:
    static void describe(TypeBuilder<loader>& type);
    std::string AndroidScene;
    void onStart() override;
};

}  // namespace bookar
