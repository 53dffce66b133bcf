#pragma once
// The renderer: draws each frame to real pixels, off-screen, when the host
// asks for frames. Every enabled camera in depth order draws the renderers
// on its layers into its target texture or onto the screen; the AR camera
// shows the device camera's current frame behind its content (without a
// camera, the tracked pages' own pictures at their poses over a plain table,
// as the book would look through a phone); the UI toolkit's widgets
// (sprites, labels, texture widgets) go on top of the screen, and the
// immediate-mode GUI's draw list over them at the end of the frame; the
// display's captures add the native dialogs over all of it. Nothing is
// drawn, and no GPU context is made, until frames are asked for or the
// screen is captured, so a headless run costs what it did without one.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/base/system.h"
#include "platform/services/screen_capture.h"

namespace bookar {

class Engine;
class GlContext;
class FrameDrawer;

class RenderSystem : public System {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;

    void run(Phase phase) override;

    // Which frames are drawn (by their frame count), for a host that writes
    // frames or screenshots; none while it is empty.
    void drawFramesWhere(std::function<bool(int64_t)> wanted) { wanted_ = std::move(wanted); }

    // Whether the GPU context was made: not before a frame is drawn.
    bool contextMade() const { return context_ != nullptr; }

    // The app's screen, in pixels.
    int screenWidth() const;
    int screenHeight() const;

    // The screen as drawn in this frame. When this frame was not drawn yet
    // (a capture in a run that draws no frames), it is drawn now. When the
    // machine cannot draw at all, the error is logged once and the capture
    // is black. The image is reused by the next capture.
    const ScreenImage& captureScreen();
    // What the device's display shows: the app's screen as above with the
    // native dialogs over it. The app's own captures never hold the dialogs,
    // which are not its pixels.
    const ScreenImage& captureDisplay();

private:
    // False when drawing is impossible (logged once).
    bool ready();
    void draw();
    // This frame drawn at the screen's size, if it can be.
    void drawNow();
    const ScreenImage& readScreen();

    Engine& engine_;
    std::function<bool(int64_t)> wanted_;
    bool failed_ = false;
    int64_t drawnFrame_ = -1;
    int64_t dialogsDrawnFrame_ = -1;
    int drawnWidth_ = 0, drawnHeight_ = 0;
    std::unique_ptr<GlContext> context_;
    std::unique_ptr<FrameDrawer> drawer_;
    ScreenImage capture_;
    std::vector<uint8_t> scratch_;
};

}  // namespace bookar
