/*
 * Turns the written screenshot file into the picture on screen. The message handler starts a
 * routine that fetches the file through a web request, decodes it, puts it on the renderer's
 * material and plays the button tweens. Hiding the spinner that shareController left up comes
 * last.
 */
#include "share/snapShotLoader.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/render/loaded_image.h"
#include "platform/render/renderer.h"
#include "platform/services/dialogs.h"
#include "platform/services/web_request.h"
#include "platform/ui/tween_position.h"

namespace bookar {

void snapShotLoader::describe(TypeBuilder<snapShotLoader>& type) {
    // The handler's name must match the message shareController sends after writing the file.
    type.name("snapShotLoader")
        .field("mainShareTween", &snapShotLoader::mainShareTween)
        .field("diskTween", &snapShotLoader::diskTween)
        .field("emailTween", &snapShotLoader::emailTween)
        .field("backTween", &snapShotLoader::backTween)
        .field("myImage", &snapShotLoader::myImage)
        .handler("OnScreenShot", &snapShotLoader::receiveScreenShot)
        .routine("OnScreenShot", &snapShotLoader::OnScreenShot);
}

void snapShotLoader::receiveScreenShot() { startRoutine(OnScreenShot()); }

Routine snapShotLoader::OnScreenShot() {
    // This pause also spaces out the retries, since each one starts the routine from the top.
    co_await waitSeconds(0.5f);
    // The folder's name may hold anything a file name can, which the address
    // must encode.
    auto request = engine().web.get(fileUrl(std::filesystem::path(engine().dataFolder()) / "Screenshot.png"));
    co_await waitForRequest(request);
    std::string error = request->error();
    TexturePtr picture;
    // A file that is there but no picture fails as a missing one does.
    if (error.empty()) {
        try {
            picture = loadedImage(*request);
        } catch (const TextureError& e) {
            error = e.what();
        }
    }
    if (!error.empty()) {
        engine().log.info(error + " texture not loaded");
        // A fresh run takes over and this one ends; the spinner stays up while loads keep failing.
        startRoutine(OnScreenShot());
        co_return;
    }
    co_await waitSeconds(0.5f);
    Ref<Renderer> renderer(myImage->getComponent<Renderer>());
    renderer->material().mainTexture = std::move(picture);
    // Each of the four objects needs a TweenPosition, which may stay disabled until a picture has
    // arrived.
    for (Ref<GameObject>* tweened : {&mainShareTween, &diskTween, &emailTween, &backTween}) {
        Ref<TweenPosition> tween((*tweened)->getComponent<TweenPosition>());
        tween->setEnabled(true);
        tween->playForward();
    }
    engine().dialogs().hideProgress();
    engine().log.info("texture added");
}

}  // namespace bookar
