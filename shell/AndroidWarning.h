#pragma once
// The one-time AR warning: shown once per installation, remembered in the
// stored settings under "ARWarning" before it is shown, so that closing the
// app while it is up does not bring it back.
#include <string>

#include "platform/core/component.h"

namespace bookar {

class AndroidWarning : public Component {
public:
    static void describe(TypeBuilder<AndroidWarning>& type);
    std::string arwarning;         // title
    std::string arwarningmessage;  // message
    std::string dismiss;           // the only button
    void onStart() override;
};

}  // namespace bookar
