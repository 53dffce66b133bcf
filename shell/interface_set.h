#pragma once
// The choice between the interface sets for small and large screens, made
// once per scene by the resolution switches.
#include <cstdint>
#include <string>

#include "platform/base/ref.h"
#include "platform/ui/label.h"

namespace bookar {

class Engine;

struct InterfaceSet {
    std::string prefix;  // "GUI/SD/" or "GUI/HD/"
    bool large = false;
};

// Screens wider than the small set's cut-off take the large set. (The
// switches' HDResolutionCutOff changes nothing: both sides of it take the
// large set.)
InterfaceSet interfaceSetFor(int32_t width, int32_t sdCutOff);

// Shows the screen size in the labels that are set; returns the width.
int32_t showScreenSize(Engine& engine, const Ref<Label>& widthLabel, const Ref<Label>& heightLabel);

}  // namespace bookar
