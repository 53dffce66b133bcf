/*
 * Runs the main menu: button handlers slide groups of buttons in and out, and three routines do
 * the work that takes time. onStart copies the dialog texts and sends a connectivity probe, whose
 * request checkConnections later waits for. OnGet also fetches the shop address that
 * checkConnections opens, so the buy step builds on both.
 */
#include "shell/velmoraloader.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/services/browser.h"
#include "platform/services/dialogs.h"
#include "platform/services/gallery.h"
#include "platform/services/input.h"
#include "platform/services/web_request.h"

#include "shell/languageSelector.h"
#include "shell/websiteSelection.h"

namespace bookar {

namespace {

// The photo gallery album the sample pages go into.
constexpr const char* galleryAlbum = "Tarvolin";

// Sets the delay before playing and enables the tween explicitly, so one that was switched off
// runs too.
void forwards(TweenPosition& tween, float delay) {
    tween.delay = delay;
    tween.setEnabled(true);
    tween.playForward();
}

// Does not enable the tween; a caller that needs this must do it first, as OnBack does for the
// instructions.
void backwards(TweenPosition& tween, float delay) {
    tween.delay = delay;
    tween.playReverse();
}

// Leaves the direction as it was and only switches the tween on.
void runOn(TweenPosition& tween, float delay) {
    tween.delay = delay;
    tween.setEnabled(true);
}

}  // namespace

void velmoraloader::describe(TypeBuilder<velmoraloader>& type) {
    type.name("velmoraloader")
        .field("playButtonTween", &velmoraloader::playButtonTween)
        .field("howToButtonTween", &velmoraloader::howToButtonTween)
        .field("getButtonTween", &velmoraloader::getButtonTween)
        .field("buyButtonTween", &velmoraloader::buyButtonTween)
        .field("testButtonTween", &velmoraloader::testButtonTween)
        .field("backButtonTween", &velmoraloader::backButtonTween)
        .field("instructionTween", &velmoraloader::instructionTween)
        .field("sceneToLoad", &velmoraloader::sceneToLoad)
        .field("markerFiles", &velmoraloader::markerFiles)
        .field("languageSelection", &velmoraloader::languageSelection)
        .field("connectivityProbeUrl", &velmoraloader::connectivityProbeUrl)
        .field("fallbackShopUrl", &velmoraloader::fallbackShopUrl)
        .handler("OnPlay", &velmoraloader::OnPlay)
        .handler("OnHow", &velmoraloader::OnHow)
        .handler("OnGet", &velmoraloader::OnGet)
        .handler("OnBack", &velmoraloader::OnBack)
        .handler("OnBuy", &velmoraloader::OnBuy)
        .handler("OnTry", &velmoraloader::OnTry)
        .routine("loadMainScene", &velmoraloader::loadMainScene)
        .routine("checkConnections", &velmoraloader::checkConnections)
        .routine("saveMarkerPages", &velmoraloader::saveMarkerPages);
}

void velmoraloader::onStart() {
    // A scene before the menu may have left it up.
    engine().dialogs().hideProgress();
    www_ = engine().web.get(connectivityProbeUrl);
    // The texts are copied once, so languageSelector::onCreate must have run before this; later
    // changes to its fields do not arrive here.
    languageSelector& texts = *Ref<languageSelector>(languageSelection->getComponent<languageSelector>());
    pageSaved_ = texts.pageSaved;
    samplePage_ = texts.samplePage;
    error_ = texts.error;
    internetError_ = texts.internetError;
    dismiss_ = texts.dismiss;
}

void velmoraloader::onFrame() {
    if (engine().app.isAndroid() && engine().input.getKey(Key::Escape)) engine().app.quit();
}

void velmoraloader::OnGet() {
    localWebsite_ = Ref<websiteSelection>(languageSelection->getComponent<websiteSelection>())->site;
    forwards(*playButtonTween, 0.6f);
    forwards(*howToButtonTween, 0.5f);
    forwards(*getButtonTween, 0);
    forwards(*buyButtonTween, 1.1f);
    forwards(*testButtonTween, 1.3f);
    forwards(*backButtonTween, 1.5f);
}

void velmoraloader::OnHow() {
    forwards(*playButtonTween, 0.3f);
    forwards(*howToButtonTween, 0);
    forwards(*getButtonTween, 0.6f);
    forwards(*backButtonTween, 1.5f);
    forwards(*instructionTween, 1.1f);
}

void velmoraloader::OnBack() {
    backwards(*backButtonTween, 0);
    // These three tweens keep the delay last given to them, for example 0.5 for howToButtonTween
    // after OnGet.
    howToButtonTween->playReverse();
    getButtonTween->playReverse();
    playButtonTween->playReverse();
    backwards(*buyButtonTween, 0.7f);
    backwards(*testButtonTween, 0.7f);
    instructionTween->setEnabled(true);
    backwards(*instructionTween, 0);
}

void velmoraloader::OnPlay() { startRoutine(loadMainScene()); }

void velmoraloader::OnBuy() { startRoutine(checkConnections()); }

void velmoraloader::OnTry() { startRoutine(saveMarkerPages()); }

Routine velmoraloader::loadMainScene() {
    playButtonTween->setEnabled(true);
    runOn(*howToButtonTween, 0.3f);
    runOn(*getButtonTween, 0.6f);
    // A fixed wait, not tied to the tweens ending: the last one starts after 0.6 seconds, which
    // leaves it 0.9 before the scene changes.
    co_await waitSeconds(1.5f);
    engine().scenes.load(sceneToLoad);
}

// Repeats until a probe succeeds, with an alert and a two-second pause after each failure. The
// successful request stays in www_, so a later press is judged by that same result.
Routine velmoraloader::checkConnections() {
    while (true) {
        co_await waitForRequest(www_);
        if (www_->error().empty()) break;
        engine().dialogs().alert(error_, internetError_, dismiss_);
        co_await waitSeconds(2);
        // A fresh probe, so that a connection that has come back is noticed.
        www_ = engine().web.get(connectivityProbeUrl);
    }
    // Without an address from OnGet the fallback page is shown, in a web view instead of through
    // openUrl.
    if (localWebsite_)
        engine().browser().openUrl(*localWebsite_);
    else
        engine().browser().showWebView(fallbackShopUrl);
}

// There is no co_await between showing and hiding the progress display, so the pages are saved in
// one uninterrupted step. An empty markerFiles still leads to the alert.
Routine velmoraloader::saveMarkerPages() {
    engine().dialogs().showProgress("", "");
    // Saves are not checked: the alert follows whatever the gallery did.
    for (const Image& page : markerFiles) engine().gallery().save(galleryAlbum, page);
    engine().dialogs().hideProgress();
    co_await waitSeconds(0.3f);
    engine().dialogs().alert(pageSaved_, samplePage_, dismiss_);
}

}  // namespace bookar
