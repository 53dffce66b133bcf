#pragma once
// The AR scene's main label: the same fixed text for every system language.
#include "platform/core/component.h"
#include "platform/ui/label.h"

namespace bookar {

class ARMainLabelLanguage : public Component {
public:
    static void describe(TypeBuilder<ARMainLabelLanguage>& type);
    void onCreate() override;
    void onStart() override;

private:
    Ref<Label> currentLabel_;
};

}  // namespace bookar
