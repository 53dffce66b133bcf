/*
 * Picks one of two variants for each of two atlases by the screen's width, once, on creation. The
 * width selects an interface set, the set yields the atlas names, and each reference atlas is then
 * given the atlas found as its replacement.
 */
#include "shell/MenuResolutionSwitchController.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "shell/interface_set.h"

namespace bookar {

void MenuResolutionSwitchController::describe(TypeBuilder<MenuResolutionSwitchController>& type) {
    type.name("MenuResolutionSwitchController")
        .field("disableInEditor", &MenuResolutionSwitchController::disableInEditor)
        .field("SDResolutionCutOff", &MenuResolutionSwitchController::SDResolutionCutOff)
        .field("HDResolutionCutOff", &MenuResolutionSwitchController::HDResolutionCutOff)
        .field("ReferenceAtlas", &MenuResolutionSwitchController::ReferenceAtlas)
        .field("SDAtlasName", &MenuResolutionSwitchController::SDAtlasName)
        .field("HDAtlasName", &MenuResolutionSwitchController::HDAtlasName)
        .field("MenuReferenceAtlas", &MenuResolutionSwitchController::MenuReferenceAtlas)
        .field("SDMenuName", &MenuResolutionSwitchController::SDMenuName)
        .field("HDMenuName", &MenuResolutionSwitchController::HDMenuName)
        .field("screenWidthLabel", &MenuResolutionSwitchController::screenWidthLabel)
        .field("screenHeightLabel", &MenuResolutionSwitchController::screenHeightLabel);
}

void MenuResolutionSwitchController::onCreate() {
    // With the default of true, a run in the editor changes neither the atlases nor the size
    // labels.
    if (disableInEditor && engine().app.editor) return;
    const int32_t width = showScreenSize(engine(), screenWidthLabel, screenHeightLabel);
    const InterfaceSet set = interfaceSetFor(width, SDResolutionCutOff);
    // The set's prefix goes before the name: with large set and an HDAtlasName of Main, the prefix
    // followed by Main is looked up. The menu atlas uses the same prefix and flag, so both come
    // from one set.
    ReplacementAtlas_ = findAtlas(engine().content, set.prefix + (set.large ? HDAtlasName : SDAtlasName));
    MenuReplacementAtlas_ = findAtlas(engine().content, set.prefix + (set.large ? HDMenuName : SDMenuName));
    if (!ReferenceAtlas) throwMissingReference("atlas");
    // The atlas object is shared, so the replacement is set for its other holders too.
    ReferenceAtlas->setReplacement(ReplacementAtlas_);
    // Reached only after the first atlas has been switched, which stays so if this one throws.
    if (!MenuReferenceAtlas) throwMissingReference("atlas");
    MenuReferenceAtlas->setReplacement(MenuReplacementAtlas_);
}

}  // namespace bookar
