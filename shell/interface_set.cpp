/*
 * Turns a width into a folder prefix and a size flag, and fills whichever labels exist. With a
 * cut-off of 480, a width of 480 is small and 481 is large.
 */
#include "shell/interface_set.h"

#include "platform/core/engine.h"

namespace bookar {

InterfaceSet interfaceSetFor(int32_t width, int32_t sdCutOff) {
    if (width > sdCutOff) return {"GUI/HD/", true};
    return {"GUI/SD/", false};
}

int32_t showScreenSize(Engine& engine, const Ref<Label>& widthLabel, const Ref<Label>& heightLabel) {
    const Screen& screen = engine.app.screen;
    if (heightLabel) heightLabel->text = std::to_string(screen.height);
    if (widthLabel) widthLabel->text = std::to_string(screen.width);
    return screen.width;
}

}  // namespace bookar
