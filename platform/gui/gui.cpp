/*
 * Turns touches and typed input into events, runs one pass over the components for each, then
 * opens the repaint pass whose items become the frame's draw list. In a pass the controls read
 * event_, matrix_ and a running control number, so beginPass must reset these before any control
 * is called. pressedControl_ and focused_ outlive the passes and link a press to its release and
 * typed keys to a text field. Items gather in drawing_ and are swapped into lastFrame_ at the end
 * of the frame.
 */
#include "platform/gui/gui.h"

#include "platform/core/engine.h"
#include "platform/core/world.h"

namespace bookar {

namespace {

// The length of the UTF-8 character that starts with `lead`.
size_t utf8Length(unsigned char lead) {
    // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so 2 bytes, and 0xE2 >> 4 is 0xE,
    // so 3. Anything else counts as 4, even a stray continuation byte, so the caller must limit
    // the length to the bytes it has.
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    return 4;
}

void eraseLastCharacter(std::string& text) {
    // With "é" (C3 A9) at the end, A9 is a continuation byte and the loop goes on; C3 isn't, so
    // the loop stops once it is removed. Empty text is left as it is.
    while (!text.empty()) {
        const unsigned char last = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((last & 0xC0) != 0x80) break;  // not a continuation byte: a whole character went
    }
}

}  // namespace

Rect GuiDrawItem::bounds() const {
    Vec2 low = corners[0], high = corners[0];
    for (const Vec2& corner : corners) {
        low = glm::min(low, corner);
        high = glm::max(high, corner);
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

GuiDrawItem& GuiDrawList::add() {
    // After a clear, count_ is below items_.size() and an old item is handed out again with its
    // former contents, so the caller must set every field. The reference holds only until an add
    // that grows the vector.
    if (count_ == items_.size()) items_.emplace_back();
    return items_[count_++];
}

Gui::Gui(Engine& engine) : engine_(engine) {}

void Gui::run(Phase phase) {
    if (phase == Phase::Gui) {
        queueEvents();
        runEventPasses();
        // A default event is a Repaint. This pass stays open when run returns, and what is drawn
        // from here to the end of the frame forms the list.
        beginPass(GuiEvent{});
        drawing_.clear();
    } else if (phase == Phase::EndOfFrame) {
        // The swap also brings back the older list's storage, which the next repaint fills again.
        lastFrame_.swap(drawing_);
        drawing_.clear();
    }
}

void Gui::typeText(std::string_view utf8) {
    // A confirmed or hidden keyboard no longer takes text, even while keyboard_ still points to
    // it.
    if (keyboard_ && keyboard_->active && !keyboard_->done) {
        keyboard_->text += utf8;
        return;
    }
    for (size_t i = 0; i < utf8.size();) {
        GuiEvent event;
        event.type = GuiEventType::KeyDown;
        // Limited to the bytes left, so a character cut off at the end of the input isn't read
        // past its end.
        const size_t length = std::min(utf8Length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        for (size_t b = 0; b < length; ++b) event.characterBytes[b] = utf8[i + b];
        event.characterLength = static_cast<uint8_t>(length);
        queued_.push_back(event);
        i += length;
    }
}

bool Gui::takesText() const {
    if (keyboard_ && keyboard_->active && !keyboard_->done) return true;
    for (const GuiDrawItem& item : lastFrame_.items())
        if (item.kind == GuiDrawKind::TextField && item.focused) return true;
    return false;
}

void Gui::pressKey(Key key) {
    if (keyboard_ && keyboard_->active && !keyboard_->done) {
        if (key == Key::Return && !keyboard_->multiline) {
            // From here on the keyboard no longer takes input, and the next key becomes a GUI
            // event.
            keyboard_->done = true;
            keyboard_->active = false;
        } else if (key == Key::Return) {
            keyboard_->text += '\n';
        } else if (key == Key::Backspace) {
            eraseLastCharacter(keyboard_->text);
        }
        return;
    }
    GuiEvent event;
    event.type = GuiEventType::KeyDown;
    event.keyCode = key;
    queued_.push_back(event);
}

// The first touch acts as the mouse: its press and release are events, in
// screen pixels from the top left (touches count from the bottom left).
void Gui::queueEvents() {
    events_.clear();
    const std::vector<Touch>& touches = engine_.input.touches();
    if (!touches.empty()) {
        const Touch& first = touches.front();
        // On a screen 600 high, a touch at y 100 from the bottom is at 500 from the top.
        const Vec2 position{first.position.x, static_cast<float>(engine_.app.screen.height) - first.position.y};
        if (first.phase == TouchPhase::Began) {
            GuiEvent event;
            event.type = GuiEventType::MouseDown;
            event.mousePosition = position;
            events_.push_back(event);
        } else if (first.phase == TouchPhase::Ended) {
            GuiEvent event;
            event.type = GuiEventType::MouseUp;
            event.mousePosition = position;
            events_.push_back(event);
        } else if (first.phase == TouchPhase::Canceled) {
            // A cancelled touch sends no release event. Without this, a later touch begun outside
            // every button could still click this one by ending on it.
            pressedControl_ = -1;
        }
    }
    // The touch event goes first, so a press that gives a field focus counts for characters typed
    // in the same frame.
    events_.insert(events_.end(), queued_.begin(), queued_.end());
    queued_.clear();
}

void Gui::runEventPasses() {
    if (events_.empty()) return;
    // The components are gathered first: a pass may create or enable others,
    // which wait for the next frame.
    guiCalled_.clear();
    engine_.world.forEachObject([&](GameObject& object) {
        for (const auto& component : object.components())
            if ((component->type().hooks & hook::Gui) && component->isActiveAndEnabled())
                guiCalled_.push_back(component.get());
    });
    for (const GuiEvent& event : events_) {
        beginPass(event);
        for (Component* component : guiCalled_)
            if (component->isActiveAndEnabled()) engine_.world.guarded(*component, [&] { component->onGui(); });
        // Cleared only after every component has seen the release, because button() compares
        // against it during the pass.
        if (event.type == GuiEventType::MouseUp) pressedControl_ = -1;
    }
}

void Gui::beginPass(const GuiEvent& event) {
    event_ = event;
    matrix_ = inverse_ = Mat4(1.0f);
    // Numbers restart at 0 in each pass, so the same sequence of calls gives a button the same
    // number at its press and at its release.
    controlCount_ = 0;
    nextName_.clear();
}

void Gui::setMatrix(const Mat4& matrix) {
    matrix_ = matrix;
    // Kept beside the matrix for hit tests, which go from screen to GUI units: under a scale of 2,
    // a press at x 100 tests as 50. The matrix must be invertible for them to work.
    inverse_ = glm::inverse(matrix);
}

Vec2 Gui::toGui(Vec2 point) const {
    const Vec4 local = inverse_ * Vec4(point.x, point.y, 0, 1);
    return {local.x, local.y};
}

bool Gui::contains(const Rect& rect, Vec2 screenPoint) const {
    const Vec2 p = toGui(screenPoint);
    // The right and bottom edges are outside: x 10 with width 40 covers 10 up to but not including
    // 50, so two touching rectangles never both take a press.
    return p.x >= rect.x && p.x < rect.x + rect.width && p.y >= rect.y && p.y < rect.y + rect.height;
}

GuiDrawItem* Gui::draw(GuiDrawKind kind, const Rect& rect) {
    // Null in event passes, which is how the callers skip drawing there.
    if (event_.type != GuiEventType::Repaint) return nullptr;
    GuiDrawItem& item = drawing_.add();
    item.kind = kind;
    item.rect = rect;
    item.matrix = matrix_;
    const Vec2 local[4] = {{rect.x, rect.y},
                           {rect.x + rect.width, rect.y},
                           {rect.x + rect.width, rect.y + rect.height},
                           {rect.x, rect.y + rect.height}};
    for (size_t i = 0; i < 4; ++i) {
        const Vec4 onScreen = matrix_ * Vec4(local[i], 0, 1);
        item.corners[i] = {onScreen.x, onScreen.y};
    }
    // The item may be a reused one, so what the caller doesn't fill in has to be emptied here.
    item.texture.reset();
    item.text.clear();
    item.style.reset();
    item.controlName.clear();
    item.focused = false;
    return &item;
}

int Gui::nextControl(std::string& name) {
    // The swap takes the pending name and the clear drops the old one, so a name serves one
    // control and the next gets an empty one.
    name.swap(nextName_);
    nextName_.clear();
    return controlCount_++;
}

void Gui::drawTexture(const Rect& rect, const TexturePtr& texture) {
    if (!texture) return;
    if (GuiDrawItem* item = draw(GuiDrawKind::Texture, rect)) item->texture = texture;
}

void Gui::label(const Rect& rect, std::string_view text, const GuiStylePtr& style) {
    if (GuiDrawItem* item = draw(GuiDrawKind::Label, rect)) {
        item->text = text;
        item->style = style;
    }
}

bool Gui::button(const Rect& rect) {
    // Taken in every pass, even where the result is false, to keep the numbers of later controls
    // in step.
    const int control = nextControl(controlName_);
    if (event_.type == GuiEventType::MouseDown && contains(rect, event_.mousePosition)) pressedControl_ = control;
    return event_.type == GuiEventType::MouseUp && pressedControl_ == control &&
           contains(rect, event_.mousePosition);
}

void Gui::setNextControlName(std::string_view name) { nextName_ = name; }

void Gui::textField(const Rect& rect, std::string& text, const GuiStylePtr& style) {
    // The number isn't used, but taking it keeps the count the same and fetches the field's name.
    // A field without a name can't get focus.
    nextControl(controlName_);
    const bool named = !controlName_.empty();
    if (event_.type == GuiEventType::MouseDown && named && contains(rect, event_.mousePosition))
        focused_ = controlName_;
    const bool hasFocus = named && controlName_ == focused_;
    if (event_.type == GuiEventType::KeyDown && hasFocus) {
        // Typed characters carry no keyCode and keys no characters, so an event takes one branch
        // at most.
        if (event_.characterLength > 0)
            text += event_.character();
        else if (event_.keyCode == Key::Backspace)
            eraseLastCharacter(text);
    }
    if (GuiDrawItem* item = draw(GuiDrawKind::TextField, rect)) {
        item->text = text;
        item->style = style;
        item->controlName = controlName_;
        item->focused = hasFocus;
    }
}

void Gui::focusControl(std::string_view name) { focused_ = name; }

std::shared_ptr<OnScreenKeyboard> Gui::openKeyboard(std::string text, KeyboardType type, bool autocorrection,
                                                    bool multiline) {
    // Whoever still holds the earlier keyboard sees it go inactive; its text stays and it isn't
    // marked done.
    if (keyboard_) keyboard_->active = false;
    keyboard_ = std::make_shared<OnScreenKeyboard>();
    keyboard_->text = std::move(text);
    keyboard_->type = type;
    keyboard_->autocorrection = autocorrection;
    keyboard_->multiline = multiline;
    return keyboard_;
}

}  // namespace bookar
