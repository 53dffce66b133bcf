#pragma once
// The menu's twin of ResolutionSwitchController: it switches two reference
// atlases (the widgets' and the menu graphics') and no font.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/ui/atlas.h"
#include "platform/ui/label.h"

namespace bookar {

class MenuResolutionSwitchController : public Component {
public:
    static void describe(TypeBuilder<MenuResolutionSwitchController>& type);

    bool disableInEditor = true;
    int32_t SDResolutionCutOff = 480;
    int32_t HDResolutionCutOff = 1136;
    std::shared_ptr<const Atlas> ReferenceAtlas;
    std::string SDAtlasName, HDAtlasName;
    std::shared_ptr<const Atlas> MenuReferenceAtlas;
    std::string SDMenuName, HDMenuName;
    Ref<Label> screenWidthLabel, screenHeightLabel;  // optional

    void onCreate() override;

private:
    std::shared_ptr<const Atlas> ReplacementAtlas_;
    std::shared_ptr<const Atlas> MenuReplacementAtlas_;
};

}  // namespace bookar
