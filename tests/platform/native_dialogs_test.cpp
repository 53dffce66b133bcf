// The native dialogs over the app: a permission request answered by a tap on
// its button, an alert closed by its button or a touch outside it, the
// spinner that answers nothing and lets touches through, the others taking
// them while they are up;
// drawn on the display's picture and never in the app's own capture.
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/frame/render_system.h"
#include "platform/services/dialog_screen.h"
#include "platform/services/dialogs.h"
#include "platform/services/runtime_permissions.h"
#include "render_pixels.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

// Counts the touches that reach the app.
class TouchCounter : public Component {
public:
    static void describe(TypeBuilder<TouchCounter>& type) { type.name("TouchCounter"); }
    void onFrame() override { seen += engine().input.touchCount(); }
    int seen = 0;
};

class NativeDialogsTest : public EngineTest {
protected:
    void SetUp() override {
        writeScene("scene", R"([{"name": "App", "components": [{"type": "Camera", "fields": {"clearFlags": "SolidColor", "backgroundColor": [0, 0, 1]}}]}])");
        start();
        engine->registry.add<TouchCounter>();
        ASSERT_TRUE(engine->scenes.load("scene"));
        frames(1);
        counter = &engine->find("App")->addComponent<TouchCounter>();
    }
    DialogScreen& dialogs() { return engine->system<DialogScreen>(); }
    // A tap at a point of the top dialog's layout (pixels from the top left).
    void tap(Vec2 at) {
        const Vec2 p{at.x, static_cast<float>(engine->app.screen.height) - at.y};
        engine->input.setTouches({{0, TouchPhase::Began, p, {0, 0}}});
        frames(1);
        engine->input.setTouches({{0, TouchPhase::Ended, p, {0, 0}}});
        frames(1);
    }
    DialogLayout topLayout() { return DialogScreen::layout(*dialogs().shown().back(), engine->app.screen); }
    static Vec2 centreOf(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
    TouchCounter* counter = nullptr;
};

TEST_F(NativeDialogsTest, APermissionLeftToTheUserIsAnsweredByATapOnItsButton) {
    RuntimePermissions& permissions = engine->system<RuntimePermissions>();
    for (const bool allow : {true, false}) {
        SCOPED_TRACE(allow ? "allow" : "deny");
        permissions.setState(permission::camera, RuntimePermissions::State::NotAsked);
        permissions.setAnswer(permission::camera, RuntimePermissions::Answer::None);
        permissions.request(permission::camera);
        frames(3);
        ASSERT_EQ(dialogs().shown().size(), 1u) << "it waits for the user";
        const DialogLayout at = topLayout();
        ASSERT_EQ(at.buttons.size(), 2u);  // DENY, ALLOW
        tap(centreOf(at.card));            // on the card, beside the buttons: nothing
        EXPECT_EQ(dialogs().shown().size(), 1u);
        tap(centreOf(at.buttons[allow ? 1 : 0]));
        EXPECT_TRUE(dialogs().empty());
        EXPECT_EQ(permissions.state(permission::camera),
                  allow ? RuntimePermissions::State::Granted : RuntimePermissions::State::Denied);
    }
    EXPECT_EQ(counter->seen, 0) << "the touches went to the dialog, not the app";

    // An answer the user gave beforehand closes the dialog with the next frame's input.
    permissions.setAnswer(permission::storage, RuntimePermissions::Answer::Deny);
    permissions.request(permission::storage);
    EXPECT_EQ(dialogs().shown().size(), 1u);
    frames(1);
    EXPECT_TRUE(dialogs().empty());
    tap({5, 5});
    EXPECT_EQ(counter->seen, 2) << "with no dialog up the app has its touches again";
}

TEST_F(NativeDialogsTest, AnAlertClosesByItsButtonOrATouchOutsideAndTheSpinnerAnswersNothing) {
    engine->dialogs().alert("Title", "A message long enough to wrap onto a second line of the card.", "OK");
    const DialogLayout at = topLayout();
    EXPECT_GE(at.lines.size(), 2u);
    for (const Rect& line : at.lineRects) EXPECT_LE(line.x + line.width, at.card.x + at.card.width);
    tap(centreOf(at.buttons[0]));
    EXPECT_TRUE(dialogs().empty());

    engine->dialogs().alert("Title", "Message", "OK");
    tap({2, 2});  // outside the card
    EXPECT_TRUE(dialogs().empty());

    EXPECT_EQ(counter->seen, 0);

    engine->dialogs().showProgress("", "");
    const DialogLayout spinner = topLayout();
    tap(centreOf(spinner.card));
    EXPECT_EQ(dialogs().shown().size(), 1u) << "only the app hides it";
    EXPECT_EQ(counter->seen, 2) << "the spinner lets the touches through";
    engine->dialogs().hideProgress();
    EXPECT_TRUE(dialogs().empty());
}

TEST_F(NativeDialogsTest, TheDisplayShowsTheDialogOverTheAppWhoseOwnCaptureDoesNot) {
    engine->dialogs().alert("Before you start", "Mind where you step.", "OK");
    RenderSystem& renderer = engine->system<RenderSystem>();
    engine->app.screen = {320, 240, 160};
    renderer.drawFramesWhere([](int64_t) { return true; });
    frames(1);
    const ScreenImage app = renderer.captureScreen();
    const ScreenImage display = renderer.captureDisplay();
    EXPECT_GT(pixel(app, 160, 120).b, 200) << "the app's own picture: its blue";
    const Rgb card = pixel(display, 40, 120), dimmed = pixel(display, 4, 4);
    EXPECT_GT(card.r + card.g + card.b, 700) << "the white card";
    EXPECT_LT(dimmed.b, 160) << "the app dimmed behind it";
    EXPECT_GT(dimmed.b, 60);
}

}  // namespace
}  // namespace bookar::test_support
