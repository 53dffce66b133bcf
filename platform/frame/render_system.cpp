/*
 * Makes the GPU context and the drawer on first use, draws the frames asked for in the Render
 * phase and reads pixels back for captures. A draw stamps drawnFrame_ with the engine's frame
 * count, and the GUI step, the dialogs and the readback compare against that stamp to know that
 * the framebuffer holds the current frame. A capture draws first when the stamp or the size
 * doesn't match. Once setup has failed, nothing more is drawn and the captures of later frames are
 * black.
 */
#include "platform/frame/render_system.h"

#include <algorithm>
#include <cstring>

#include "platform/ar/ar_source.h"
#include "platform/core/engine.h"
#include "platform/frame/frame_drawer.h"
#include "platform/gui/gui.h"
#include "platform/render/gl_context.h"
#include "platform/services/dialog_screen.h"

namespace bookar {

RenderSystem::RenderSystem(Engine& engine) : engine_(engine) {}

RenderSystem::~RenderSystem() {
    if (!context_) return;
    // The GPU's objects go while their context is current.
    try {
        context_->makeCurrent();
    } catch (const RenderError&) {
    }
    drawer_.reset();
}

void RenderSystem::run(Phase phase) {
    if (phase == Phase::Render && wanted_ && wanted_(engine_.time.frameCount)) draw();
    // The GUI's draw list is whole only now, after the GUI system's end of
    // frame: it goes over the frame drawn, before the host reads it.
    if (phase == Phase::EndOfFrame && drawer_ && drawnFrame_ == engine_.time.frameCount)
        drawer_->drawGui(engine_.system<Gui>().lastFrame());
}

// At least 1, so that neither the framebuffer nor a capture gets a zero or negative size.
int RenderSystem::screenWidth() const { return std::max(1, engine_.app.screen.width); }
int RenderSystem::screenHeight() const { return std::max(1, engine_.app.screen.height); }

bool RenderSystem::ready() {
    if (failed_) return false;
    try {
        if (!context_) context_ = GlContext::create();
        if (!drawer_) drawer_ = std::make_unique<FrameDrawer>(engine_.world, engine_.content, engine_.log);
        // Called before each draw, so a changed screen size reaches the drawer before anything is
        // drawn.
        drawer_->resize(screenWidth(), screenHeight());
        return true;
    } catch (const RenderError& e) {
        // Stays set: later calls return at the top, so setup isn't tried again and the error is
        // logged once.
        failed_ = true;
        engine_.log.error(e.what());
        return false;
    }
}

void RenderSystem::draw() {
    if (!ready()) return;
    drawer_->draw(engine_.system<ARSource>().cameraImage());
    drawnFrame_ = engine_.time.frameCount;
    drawnWidth_ = screenWidth();
    drawnHeight_ = screenHeight();
}

void RenderSystem::drawNow() {
    // A frame drawn at another screen size is drawn again.
    if (drawnFrame_ != engine_.time.frameCount || drawnWidth_ != screenWidth() || drawnHeight_ != screenHeight()) draw();
}

const ScreenImage& RenderSystem::captureScreen() {
    drawNow();
    return readScreen();
}

const ScreenImage& RenderSystem::captureDisplay() {
    drawNow();
    const DialogScreen& dialogs = engine_.system<DialogScreen>();
    // Skipped for the second display capture of a frame, which reads the pixels as they stand.
    if (drawer_ && drawnFrame_ == engine_.time.frameCount && dialogsDrawnFrame_ != drawnFrame_) {
        drawer_->drawDialogs(dialogs, engine_.app.screen, static_cast<float>(engine_.time.time));
        dialogsDrawnFrame_ = drawnFrame_;
    }
    return readScreen();
}

const ScreenImage& RenderSystem::readScreen() {
    const int width = screenWidth(), height = screenHeight();
    capture_.width = width;
    capture_.height = height;
    const size_t row = static_cast<size_t>(width) * 3;
    capture_.rgb.resize(row * static_cast<size_t>(height));
    if (!drawer_ || drawnFrame_ != engine_.time.frameCount) {
        std::fill(capture_.rgb.begin(), capture_.rgb.end(), uint8_t{0});
        return capture_;
    }
    scratch_.resize(capture_.rgb.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawer_->screenFramebuffer());
    // OpenGL pads rows to 4 bytes by default. At width 5 a row has 15 bytes but would take 16,
    // which would shift the rows and overrun scratch_.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, scratch_.data());
    // The framebuffer's first row is the bottom one.
    for (int y = 0; y < height; ++y)
        std::memcpy(capture_.rgb.data() + static_cast<size_t>(y) * row,
                    scratch_.data() + static_cast<size_t>(height - 1 - y) * row, row);
    return capture_;
}

}  // namespace bookar
