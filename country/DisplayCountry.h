#pragma once
// The country screen's immediate-mode GUI: a vignette over the screen, the
// loading indicator while the country is detected, then the country's name
// and continent (or the status text after a failure) beside the flag area.
// A tap on the flag area opens the on-screen keyboard for a two-letter code,
// which restarts the detection with it.
#include <memory>
#include <string>

#include "country/CountryDetection.h"
#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/gui/on_screen_keyboard.h"
#include "platform/render/texture.h"
#include "shell/LoadingIndicator.h"
#include "shell/SingleGUIStyle.h"

namespace bookar {

class DisplayCountry : public Component {
public:
    static void describe(TypeBuilder<DisplayCountry>& type);

    Ref<CountryDetection> countryDetection;
    // Replaced before the first frame by their density's versions.
    Ref<SingleGUIStyle> labelStyle;
    Ref<SingleGUIStyle> inputfieldStyle;
    Ref<LoadingIndicator> loadingIndicator;
    TexturePtr vignette;
    Vec2 offset{10, 10};  // the flag area's top-left corner, unscaled GUI units
    std::shared_ptr<OnScreenKeyboard> keyboard;

    // Restarts the detection with the typed code ("XX" for less than two characters).
    void ProcessManualInput();

    void onCreate() override;
    void onStart() override;
    void onGui() override;

private:
    // The style resource of that object's name in the density folder, held
    // by a style object of its own as a loaded resource is; empty when none.
    Ref<SingleGUIStyle> densityVersion(const SingleGUIStyle& style);
    Vec2 flagCentre() const;

    bool inputManually_ = false;
    std::string inputCC_;
    std::string label_;  // kept between passes, so drawing does not allocate
};

}  // namespace bookar
