#pragma once
// The share screen: takes a picture of the view without its own controls,
// stores it as the screenshot file and hands it to the viewer; opens the
// e-mail composer with it attached, saves it to the photo gallery, starts
// the scene over or goes home. Its handlers are bound to the screen's
// buttons; each long action is a routine, and each press starts a new one.
#include <string>

#include "platform/core/component.h"

namespace bookar {

class shareController : public Component {
public:
    static void describe(TypeBuilder<shareController>& type);

    Ref<GameObject> gui;       // the share controls, hidden while the screen is captured
    std::string currentScene;  // what OnReset loads
    Ref<GameObject> myImage;   // the object tagged "screenShotFrame", found at start

    void onStart() override;
    void onFrame() override;

    void OnSnapshot();
    void OnEmail();
    void OnDisk();
    void OnHomeClicked();
    void OnReset();

    Routine shareviewLoader();
    Routine OpenEmail();
    Routine SaveDisk();
    Routine OnHome();

private:
    std::string screenshotPath() const;
    std::string filename_;  // the gallery title of the last save
};

}  // namespace bookar
