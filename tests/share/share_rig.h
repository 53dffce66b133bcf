/*
 * Builds a complete share screen in a test engine and gives tests short ways to drive and inspect
 * it. startShare must come first: it writes the scenes, makes the engine, sets the screen size,
 * loads "share" and runs one frame, and the other helpers look objects up in that engine. A test
 * then calls the controller or sends the frame a message, lets runUntil pass frames until
 * something shows, and reads the result through shownPicture and tween.
 */
#pragma once
// A share screen over a small view: a green ball on black seen by the main
// camera, the share controls (a white label) over it, and the picture frame
// tagged "screenShotFrame" with the viewer and the four share buttons'
// tweens.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/game_object.h"
#include "platform/render/renderer.h"
#include "platform/services/web_request.h"
#include "platform/ui/tween_position.h"
#include "share/shareController.h"
#include "share/share_components.h"
#include "share/snapShotLoader.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {

class ShareTest : public EngineTestWith<registerShareComponents> {
protected:
    // The data folder is the fixture's own unless one is given.
    Engine& startShare(Platform platform = Platform::Android, const std::filesystem::path& dataFolder = {}) {
        // The "id" values are what the "object" fields refer to. The camera's mask lists layer 0
        // alone, while the controls and buttons sit on layer 5 and the frame on layer 4. The four
        // tweens start disabled, so a test can tell when they are turned on.
        writeScene("share", R"([
            {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -2]}, "components": [{"type": "Camera", "fields": {
                "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0], "cullingMask": [0]}}]},
            {"name": "Ball", "components": [{"type": "Renderer", "fields": {"mesh": "sphere", "material": {"name": "Green", "color": [0, 1, 0], "lit": false}}}]},
            {"id": "controls", "name": "Controls", "layer": 5, "components": [{"type": "Label", "fields": {"text": "SHARE SHARE SHARE"}}]},
            {"id": "panel", "name": "Panel", "layer": 5, "components": [{"type": "TweenPosition", "enabled": false, "fields": {"to": [0, 10, 0]}}]},
            {"id": "disk", "name": "Disk", "layer": 5, "components": [{"type": "TweenPosition", "enabled": false, "fields": {"to": [0, 10, 0]}}]},
            {"id": "email", "name": "Email", "layer": 5, "components": [{"type": "TweenPosition", "enabled": false, "fields": {"to": [0, 10, 0]}}]},
            {"id": "back", "name": "Back", "layer": 5, "components": [{"type": "TweenPosition", "enabled": false, "fields": {"to": [0, 10, 0]}}]},
            {"id": "frame", "name": "Frame", "tag": "screenShotFrame", "layer": 4, "components": [
                {"type": "Renderer", "fields": {"mesh": "quad", "material": {"name": "Picture", "lit": false}}},
                {"type": "snapShotLoader", "fields": {"mainShareTween": {"object": "panel"}, "diskTween": {"object": "disk"},
                    "emailTween": {"object": "email"}, "backTween": {"object": "back"}, "myImage": {"object": "frame"}}}]},
            {"name": "Share", "components": [{"type": "shareController", "fields": {"gui": {"object": "controls"}, "currentScene": "share"}}]}])");
        writeScene("menu", "[]");
        // With a folder given, the engine is made directly, because the data folder is an argument
        // there. Content folder and component registration are then passed by hand.
        if (dataFolder.empty())
            start({.platform = platform});
        else
            engine = makeEngine(dataFolder, {.contentFolders = {content.path}, .platform = platform}, {registerShareComponents});
        // The snapshot test expects its picture to be exactly 64 by 48, so these sizes and that
        // test change together.
        engine->app.screen.width = 64;
        engine->app.screen.height = 48;
        // An ASSERT would not compile here, since it returns without a value and this function
        // returns a reference.
        EXPECT_TRUE(engine->scenes.load("share"));
        engine->frame();
        controls = engine->find("Controls");
        return *engine;
    }
    GameObject* controls = nullptr;  // found while it is active
    shareController& controller() { return *engine->find("Share")->getComponent<shareController>(); }
    std::filesystem::path screenshot() const { return data.path / "Screenshot.png"; }
    const Texture* shownPicture() {
        // Null stands both for no drawn material and for a material without a texture. The pointer
        // does not own the texture, so read it at once and do not keep it across frames.
        const Material* material = engine->find("Frame")->getComponent<Renderer>()->drawnMaterial();
        return material ? material->mainTexture.get() : nullptr;
    }
    TweenPosition& tween(const char* name) { return *engine->find(name)->getComponent<TweenPosition>(); }
    bool lineRecorded(const std::string& line) const {
        for (const std::string& recorded : engine->deviceRecord.lines)
            if (recorded == line) return true;
        return false;
    }
    // Frames until the condition holds, for at most `limit`; false if it never does.
    template <class Condition>
    bool runUntil(Condition condition, int limit) {
        // The condition is tested before each frame, so one that already holds costs no frame.
        // Settling the web requests first keeps the frame count from depending on how long real
        // loading takes.
        for (int i = 0; i < limit && !condition(); ++i) {
            engine->web.settle(5);
            engine->frame();
        }
        // This last call also covers the frame that used up the limit. The condition therefore
        // runs again after it has held, and must not change anything.
        return condition();
    }
};

inline std::string fileText(const std::filesystem::path& file) {
    // Binary mode keeps line endings as they are in the file. A file that cannot be opened gives
    // an empty string, the same as an empty file.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace bookar::test_support
