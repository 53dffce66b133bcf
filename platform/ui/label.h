#pragma once
// A text label on an object.
#include <string>

#include "platform/core/component.h"

namespace bookar {

class Label : public Component {
public:
    static void describe(TypeBuilder<Label>& type);
    std::string text;
};

}  // namespace bookar
