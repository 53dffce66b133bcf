#pragma once
// Points the scene's reference atlas and font at the set for this screen
// ("GUI/SD/" up to SDResolutionCutOff pixels wide, "GUI/HD/" above), once,
// when its object is created, so every widget of the scene draws from it.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/text/font.h"
#include "platform/ui/atlas.h"
#include "platform/ui/label.h"

namespace bookar {

class ResolutionSwitchController : public Component {
public:
    static void describe(TypeBuilder<ResolutionSwitchController>& type);

    bool disableInEditor = true;
    int32_t SDResolutionCutOff = 480;
    int32_t HDResolutionCutOff = 1136;
    std::shared_ptr<const Atlas> ReferenceAtlas;
    std::string SDAtlasName, HDAtlasName;
    FontPtr ReferenceFont;
    std::string SDFontName, HDFontName;
    Ref<Label> screenWidthLabel, screenHeightLabel;  // optional

    void onCreate() override;

private:
    std::shared_ptr<const Atlas> ReplacementAtlas_;
    FontPtr ReplacementFont_;
};

}  // namespace bookar
