#pragma once
// Relay between two links of the chain; the same as `loader` under the name
// the scenes give it.
#include <string>

#include "platform/engine.h"

namespace bookar {

class betweenloader : public Component {
public:
    static void describe(TypeBuilder<betweenloader>& type);
    std::string AndroidScene;
    void onStart() override;
};

}  // namespace bookar
