/*
 * Swaps the scene's atlas and font for the versions that suit the screen width. onCreate does all
 * the work in one pass: it measures the screen, picks a set, looks up both replacements and then
 * redirects the two reference objects. Widgets keep pointing at the references, so none of them
 * has to be touched.
 */
#include "shell/ResolutionSwitchController.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "shell/interface_set.h"

namespace bookar {

void ResolutionSwitchController::describe(TypeBuilder<ResolutionSwitchController>& type) {
    type.name("ResolutionSwitchController")
        .field("disableInEditor", &ResolutionSwitchController::disableInEditor)
        .field("SDResolutionCutOff", &ResolutionSwitchController::SDResolutionCutOff)
        .field("HDResolutionCutOff", &ResolutionSwitchController::HDResolutionCutOff)
        .field("ReferenceAtlas", &ResolutionSwitchController::ReferenceAtlas)
        .field("SDAtlasName", &ResolutionSwitchController::SDAtlasName)
        .field("HDAtlasName", &ResolutionSwitchController::HDAtlasName)
        .field("ReferenceFont", &ResolutionSwitchController::ReferenceFont)
        .field("SDFontName", &ResolutionSwitchController::SDFontName)
        .field("HDFontName", &ResolutionSwitchController::HDFontName)
        .field("screenWidthLabel", &ResolutionSwitchController::screenWidthLabel)
        .field("screenHeightLabel", &ResolutionSwitchController::screenHeightLabel);
}

void ResolutionSwitchController::onCreate() {
    if (disableInEditor && engine().app.editor) return;
    const int32_t width = showScreenSize(engine(), screenWidthLabel, screenHeightLabel);
    // With the default cut-off of 480, a width of 480 gives "GUI/SD/" plus SDAtlasName, and 481
    // gives "GUI/HD/" plus HDAtlasName.
    const InterfaceSet set = interfaceSetFor(width, SDResolutionCutOff);
    ReplacementAtlas_ = findAtlas(engine().content, set.prefix + (set.large ? HDAtlasName : SDAtlasName));
    ReplacementFont_ = findFont(engine().content, set.prefix + (set.large ? HDFontName : SDFontName));
    // Both replacements are looked up before either reference is checked, and the atlas is
    // redirected before the font reference is tested.
    if (!ReferenceAtlas) throwMissingReference("atlas");
    ReferenceAtlas->setReplacement(ReplacementAtlas_);
    if (!ReferenceFont) throwMissingReference("font");
    ReferenceFont->setReplacement(ReplacementFont_);
}

}  // namespace bookar
