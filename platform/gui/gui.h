#pragma once
// The immediate-mode GUI: components draw and ask for input in their onGui
// hook, and the GUI system runs the passes of the frame.
//
// Passes: each input event of the frame (a press or release of the first
// touch, a key, a typed character) gets a pass of its own in which the
// current event says what happened; nothing is drawn in those. Then comes
// the repaint pass, which draws: its items form the frame's draw list,
// complete at the end of the frame (a renderer that draws the GUI reads
// `lastFrame()` there, after this system).
//
// Coordinates: GUI units are screen pixels from the top-left corner, y down,
// before the GUI matrix; each pass starts with the identity matrix.
// Controls are told apart by the order of their calls within a pass, as in
// any immediate-mode GUI: a steady layout keeps a button's identity.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/rotation.h"
#include "platform/base/system.h"
#include "platform/gui/gui_draw_list.h"
#include "platform/gui/gui_style.h"
#include "platform/gui/on_screen_keyboard.h"
#include "platform/render/texture.h"
#include "platform/services/input.h"

namespace bookar {

class Component;
class Engine;

enum class GuiEventType { Repaint, MouseDown, MouseUp, KeyDown };

struct GuiEvent {
    GuiEventType type = GuiEventType::Repaint;
    std::optional<Key> keyCode;  // KeyDown of a key; none for a typed character
    Vec2 mousePosition{0, 0};    // MouseDown, MouseUp: screen pixels, top-left origin
    // KeyDown of typed text: one character, UTF-8.
    std::string_view character() const { return {characterBytes.data(), characterLength}; }

    std::array<char, 4> characterBytes{};
    uint8_t characterLength = 0;
};

class Gui : public System {
public:
    explicit Gui(Engine& engine);
    void run(Phase phase) override;

    // Fed by the host. Text and keys go to the on-screen keyboard while one
    // is shown and not confirmed (Return confirms it, Backspace erases the
    // last character), as on a phone; otherwise they reach the GUI as events.
    void typeText(std::string_view utf8);
    void pressKey(Key key);
    // Whether typed keys are the GUI's alone: an on-screen keyboard is shown
    // and not confirmed, or the last frame drew a text field with focus.
    bool takesText() const;

    // Within a GUI pass.
    const GuiEvent& currentEvent() const { return event_; }
    const Mat4& matrix() const { return matrix_; }
    void setMatrix(const Mat4& matrix);
    // A null texture draws nothing.
    void drawTexture(const Rect& rect, const TexturePtr& texture);
    void label(const Rect& rect, std::string_view text, const GuiStylePtr& style);
    // A button with no content and no style: true in the pass of the release
    // that ends a press begun and ended inside it.
    bool button(const Rect& rect);
    // Names the next control (text field or button) for keyboard focus.
    void setNextControlName(std::string_view name);
    // Shows `text` for editing; while it has keyboard focus, typed characters
    // and Backspace change `text` in place. A press inside it gives it focus.
    void textField(const Rect& rect, std::string& text, const GuiStylePtr& style);
    void focusControl(std::string_view name);
    const std::string& focusedControl() const { return focused_; }

    // The on-screen keyboard: opening one hides any other.
    std::shared_ptr<OnScreenKeyboard> openKeyboard(std::string text, KeyboardType type, bool autocorrection,
                                                   bool multiline);

    // What the repaint pass of the last whole frame drew.
    const GuiDrawList& lastFrame() const { return lastFrame_; }

private:
    void queueEvents();
    void runEventPasses();
    void beginPass(const GuiEvent& event);
    // A press in screen pixels, in the GUI units of the current matrix.
    Vec2 toGui(Vec2 point) const;
    bool contains(const Rect& rect, Vec2 screenPoint) const;
    GuiDrawItem* draw(GuiDrawKind kind, const Rect& rect);
    // The next control's identity within the pass, taking its name.
    int nextControl(std::string& name);

    Engine& engine_;
    std::vector<GuiEvent> queued_;       // fed since the last GUI phase
    std::vector<GuiEvent> events_;       // this frame's, in order
    std::vector<Component*> guiCalled_;  // the components an event pass calls
    GuiEvent event_;
    Mat4 matrix_{1.0f};
    Mat4 inverse_{1.0f};
    int controlCount_ = 0;
    std::string nextName_, controlName_;
    std::string focused_;
    int pressedControl_ = -1;  // the button a press began on, until its release
    std::shared_ptr<OnScreenKeyboard> keyboard_;
    GuiDrawList drawing_, lastFrame_;  // the repaint being drawn, the last one drawn
};

}  // namespace bookar
