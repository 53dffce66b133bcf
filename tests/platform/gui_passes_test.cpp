// The immediate-mode GUI's passes: presses in screen pixels, the GUI matrix,
// text fields with keyboard focus by name, the on-screen keyboard fed by the
// host, and the frame's draw list.
#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_dump.h"

#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

// Draws a button, a named text field and a label each pass and notes what
// each pass saw.
class GuiPanel : public Component {
public:
    static void describe(TypeBuilder<GuiPanel>& type) { type.name("GuiPanel"); }
    // Called once per pass, so a frame with one press calls it twice: for the event and for the
    // repaint. The matrix must be set before the controls, because it decides where they are drawn
    // and hit.
    void onGui() override {
        Gui& gui = engine().system<Gui>();
        events.push_back(gui.currentEvent().type);
        // The key code is optional: typed text arrives as a key event without one, and then
        // nothing is noted here.
        if (gui.currentEvent().keyCode) keys.push_back(*gui.currentEvent().keyCode);
        gui.setMatrix(matrix);
        if (gui.button(buttonRect)) ++presses;
        // Names the control that follows, so this call has to stay directly before the text field.
        gui.setNextControlName("Field");
        gui.textField(fieldRect, field, nullptr);
        gui.label(Rect{0, 0, 50, 20}, "caption", nullptr);
    }
    Mat4 matrix{1.0f};
    Rect buttonRect{100, 100, 50, 40};
    Rect fieldRect{200, 100, 80, 30};
    std::string field;
    int presses = 0;
    std::vector<GuiEventType> events;
    std::vector<Key> keys;
};

class GuiPassesTest : public EngineTest {
protected:
    void SetUp() override {
        writeScene("gui", R"([{"name": "Panel", "components": [{"type": "GuiPanel"}]}])");
        start();
        engine->registry.add<GuiPanel>();
        // A fatal failure here keeps the test body from running, so the tests need not check the
        // panel pointer again.
        ASSERT_TRUE(engine->scenes.load("gui"));
        frames(1);
        panel = engine->find("Panel")->getComponent<GuiPanel>();
        gui = &engine->system<Gui>();
        // Drops the passes of the first frame, so that tests see only those they cause.
        panel->events.clear();
    }
    // One finger in GUI pixels from the top left; touches count from the
    // bottom left of the 720-pixel-high screen.
    void touch(TouchPhase phase, Vec2 guiPoint) {
        // Flips the vertical axis: a GUI point at y 110 becomes a touch at 720 - 110 = 610.
        engine->input.setTouches({Touch{0, phase, {guiPoint.x, 720 - guiPoint.y}, {0, 0}}});
        frames(1);
    }
    // Takes two frames, one for the touch beginning and one for its end.
    void tap(Vec2 down, Vec2 up) {
        touch(TouchPhase::Began, down);
        touch(TouchPhase::Ended, up);
    }
    GuiPanel* panel = nullptr;
    Gui* gui = nullptr;
};

// The button covers 100 to 150 across and 100 to 140 down, with the first edges included and the
// last excluded. Both ends of a press must lie on it.
TEST_F(GuiPassesTest, APressCountsWhenItBeginsAndEndsOnTheButton) {
    struct Case {
        const char* what;
        Vec2 down, up;
        int presses;
    } cases[] = {
        {"inside both times", {110, 110}, {140, 130}, 1},
        {"top-left corner is inside", {100, 100}, {100, 100}, 1},
        {"released outside", {110, 110}, {160, 110}, 0},
        {"begun outside", {90, 110}, {110, 110}, 0},
        {"bottom-right edge is outside", {150, 140}, {150, 140}, 0},
    };
    for (const Case& c : cases) {
        panel->presses = 0;
        tap(c.down, c.up);
        EXPECT_EQ(panel->presses, c.presses) << c.what;
    }
}

TEST_F(GuiPassesTest, EachInputEventHasItsPassBeforeTheRepaint) {
    touch(TouchPhase::Began, {110, 110});
    EXPECT_EQ(panel->events, (std::vector<GuiEventType>{GuiEventType::MouseDown, GuiEventType::Repaint}));
    panel->events.clear();
    touch(TouchPhase::Moved, {112, 110});
    EXPECT_EQ(panel->events, std::vector<GuiEventType>{GuiEventType::Repaint}) << "a move is no GUI event";
    panel->events.clear();
    // Keys wait for the next frame, which the touch below runs. That frame then gives the release
    // its pass first, the two key events theirs in order, and the repaint last.
    gui->pressKey(Key::Tab);
    gui->typeText("é");
    touch(TouchPhase::Ended, {112, 110});
    EXPECT_EQ(panel->events, (std::vector<GuiEventType>{GuiEventType::MouseUp, GuiEventType::KeyDown,
                                                        GuiEventType::KeyDown, GuiEventType::Repaint}));
    EXPECT_EQ(panel->keys, std::vector<Key>{Key::Tab}) << "typed text carries no key code";
    EXPECT_EQ(panel->presses, 1);
}

TEST_F(GuiPassesTest, PressesAreHitTestedUnderTheGuiMatrix) {
    // GUI units doubled and moved by (300, 200): the button covers screen
    // pixels 500..600 across and 400..480 down.
    panel->matrix = glm::translate(Mat4(1.0f), Vec3(300, 200, 0)) * glm::scale(Mat4(1.0f), Vec3(2, 2, 1));
    tap({110, 110}, {110, 110});
    EXPECT_EQ(panel->presses, 0) << "the button's own units are not screen pixels";
    // Taken back through the matrix, these points are (105, 105) and (145, 135), both on the
    // button, while the tap before lands at (-95, -45).
    tap({510, 410}, {590, 470});
    EXPECT_EQ(panel->presses, 1);
    frames(1);
    // The button adds no item to the draw list, so the text field is item 0 and the label item 1.
    const GuiDrawItem& field = gui->lastFrame()[0];
    EXPECT_EQ(field.corners[0], Vec2(700, 400));
    // Corners run clockwise from the top left, so index 2 is the bottom right: 2 * 280 + 300 = 860
    // and 2 * 130 + 200 = 460.
    EXPECT_EQ(field.corners[2], Vec2(860, 460));
    EXPECT_EQ(field.bounds(), (Rect{700, 400, 160, 60}));
}

TEST_F(GuiPassesTest, TypedTextGoesToTheFieldWithKeyboardFocus) {
    // Text typed while no field has focus is dropped, not saved: it does not turn up when the
    // field is focused below.
    gui->typeText("x");
    frames(1);
    EXPECT_EQ(panel->field, "") << "no field has focus yet";
    EXPECT_FALSE(gui->takesText()) << "typed keys are the host's too (the play window's page keys)";
    gui->focusControl("Field");
    gui->typeText("fré");
    frames(1);
    EXPECT_EQ(panel->field, "fré");
    gui->pressKey(Key::Backspace);
    frames(1);
    EXPECT_EQ(panel->field, "fr") << "Backspace takes the whole last character";
    EXPECT_TRUE(gui->lastFrame()[0].focused);
    EXPECT_TRUE(gui->takesText()) << "a focused field drawn in the last frame takes the keys alone";

    // Clears the focus first, so the name found afterwards can only come from the press.
    gui->focusControl("");
    tap({210, 110}, {210, 110});
    EXPECT_EQ(gui->focusedControl(), "Field") << "a press on a named field focuses it";
}

TEST_F(GuiPassesTest, TheOnScreenKeyboardTakesTextAndReturnWhileShown) {
    gui->focusControl("Field");
    std::shared_ptr<OnScreenKeyboard> keyboard = gui->openKeyboard("", KeyboardType::Default, false, false);
    EXPECT_TRUE(gui->takesText());
    // An open keyboard takes keys at once, without a frame: the text goes from "fr" to "f" to
    // "fx".
    gui->typeText("fr");
    gui->pressKey(Key::Backspace);
    gui->typeText("x");
    EXPECT_EQ(keyboard->text, "fx");
    EXPECT_FALSE(keyboard->done);
    // Return confirms the keyboard instead of adding to its text.
    gui->pressKey(Key::Return);
    EXPECT_TRUE(keyboard->done);
    EXPECT_FALSE(keyboard->active);
    // With the focus cleared, only the keyboard could still claim typed text, so the check below
    // shows that confirming released it.
    gui->focusControl("");
    frames(1);
    EXPECT_FALSE(gui->takesText()) << "confirmed, and no field has focus";
    gui->focusControl("Field");
    frames(1);
    EXPECT_EQ(panel->field, "") << "the shown keyboard kept the text from the GUI";
    // Backspace and Return went to the keyboard as well, so no pass saw their key codes.
    EXPECT_TRUE(panel->keys.empty());

    gui->pressKey(Key::Return);
    frames(1);
    EXPECT_EQ(panel->keys, std::vector<Key>{Key::Return}) << "once confirmed, keys reach the GUI again";

    std::shared_ptr<OnScreenKeyboard> first = gui->openKeyboard("a", KeyboardType::Default, false, false);
    // Opening a second keyboard deactivates the first, which keeps its text; "c" is then appended
    // to the second one's "b".
    std::shared_ptr<OnScreenKeyboard> second = gui->openKeyboard("b", KeyboardType::Default, false, false);
    gui->typeText("c");
    EXPECT_FALSE(first->active);
    EXPECT_EQ(first->text, "a");
    EXPECT_EQ(second->text, "bc");
}

TEST_F(GuiPassesTest, TheLastFrameHoldsTheRepaintAndDumpsAsJson) {
    panel->field = "fr";
    gui->focusControl("Field");
    touch(TouchPhase::Began, {110, 110});
    // Two passes ran, for the press and for the repaint. If both had drawn, the list would hold
    // four items.
    ASSERT_EQ(gui->lastFrame().size(), 2u) << "the event pass drew nothing";
    EXPECT_EQ(gui->lastFrame()[0].kind, GuiDrawKind::TextField);
    EXPECT_EQ(gui->lastFrame()[1].kind, GuiDrawKind::Label);

    // Comparing parsed JSON makes key order and number formatting irrelevant.
    nlohmann::json dump = nlohmann::json::parse(guiDrawListJson(gui->lastFrame()));
    // With the identity matrix "screen" equals "rect". Only the text field carries a control name
    // and a focus flag.
    EXPECT_EQ(dump, nlohmann::json::parse(R"([
        {"kind": "textField", "rect": [200, 100, 80, 30], "screen": [200, 100, 80, 30],
         "corners": [[200, 100], [280, 100], [280, 130], [200, 130]],
         "text": "fr", "style": null, "controlName": "Field", "focused": true},
        {"kind": "label", "rect": [0, 0, 50, 20], "screen": [0, 0, 50, 20],
         "corners": [[0, 0], [50, 0], [50, 20], [0, 20]], "text": "caption", "style": null}])"));
}

}  // namespace
}  // namespace bookar::test_support
