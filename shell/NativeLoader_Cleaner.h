#pragma once
// Relay that always goes to "mainLoader".
#include "platform/core/component.h"

namespace bookar {

class NativeLoader_Cleaner : public Component {
public:
    static void describe(TypeBuilder<NativeLoader_Cleaner>& type);
    void onStart() override;
};

}  // namespace bookar
