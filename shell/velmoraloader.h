#pragma once
// The main menu's controller: slides the buttons and the instruction panel
// with staggered position tweens, opens the AR scene, opens the regional
// shop page once a connectivity probe has answered, saves the sample pages
// to the photo gallery, and quits on the Android back key.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/services/image.h"
#include "platform/ui/tween_position.h"

namespace bookar {

class WebRequest;

class velmoraloader : public Component {
public:
    static void describe(TypeBuilder<velmoraloader>& type);

    Ref<TweenPosition> playButtonTween;
    Ref<TweenPosition> howToButtonTween;
    Ref<TweenPosition> getButtonTween;
    Ref<TweenPosition> buyButtonTween;
    Ref<TweenPosition> testButtonTween;
    Ref<TweenPosition> backButtonTween;
    Ref<TweenPosition> instructionTween;
    std::string sceneToLoad;          // the AR scene
    std::vector<Image> markerFiles;   // the sample pages that try saves
    Ref<GameObject> languageSelection;  // carries languageSelector and websiteSelection
    // An always reachable page, asked for once per visit of the menu.
    std::string connectivityProbeUrl = "https://www.example.com/";
    // The publisher's general page, shown when no regional page is known.
    std::string fallbackShopUrl = "https://www.tarvolin.example/";

    void onStart() override;
    void onFrame() override;

    void OnPlay();
    void OnHow();
    void OnGet();
    void OnBack();
    void OnBuy();
    void OnTry();

    Routine loadMainScene();
    Routine checkConnections();
    Routine saveMarkerPages();

private:
    std::optional<std::string> localWebsite_;
    std::string pageSaved_;
    std::string samplePage_;
    std::string error_;
    std::string internetError_;
    std::string dismiss_;
    std::shared_ptr<const WebRequest> www_;
};

}  // namespace bookar
