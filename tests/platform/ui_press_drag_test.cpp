// The UI toolkit's press, drag, release and click events, from touches fed
// frame by frame through the engine.
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/render/camera.h"
#include "platform/ui/touch_events.h"
#include "platform/ui/ui_events.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

// Writes what it hears; on its press it may set the touch's click rule.
class PressRecorder : public Component, public TouchEvents {
public:
    // The scene JSON asks for this component by the name given here, so the two strings must stay
    // equal. movementRule is registered as a field too, though the scene leaves it out and the
    // test sets it from code.
    static void describe(TypeBuilder<PressRecorder>& type) {
        type.name("PressRecorder").field("movementRule", &PressRecorder::movementRule);
    }
    bool movementRule = false;
    // The toolkit calls this for both ends of a touch, with true on the press and false on the
    // release. The touch itself comes from UiEvents, which hands it out only while an event is
    // being delivered. Setting clickRule on the press puts the rule in place before the first drag
    // or the release is judged.
    void OnPress(bool pressed) override {
        UiTouch* touch = engine().system<UiEvents>().currentTouch();
        if (pressed && movementRule) touch->clickRule = ClickRule::BasedOnMovement;
        note(pressed ? "press" : "release", touch);
    }
    // The casts cut off any fraction, so the scripts keep to whole-pixel deltas: {18, 0} is noted
    // as "drag 18,0".
    void OnDrag(Vec2 delta) override {
        note(("drag " + std::to_string(int(delta.x)) + "," + std::to_string(int(delta.y))).c_str(),
             engine().system<UiEvents>().currentTouch());
    }
    // A click is noted without its camera, unlike the other events, so the expected lines end in
    // plain "click".
    void OnClick() override { journal().push_back(gameObject().name + " click"); }

private:
    // Follows both the touch and its camera without a null check, so it may be called only from
    // inside a delivered event.
    void note(const char* what, UiTouch* touch) {
        journal().push_back(gameObject().name + " " + what + " by " + touch->camera->gameObject().name);
    }
};

// Passed to the fixture as a template argument, so that the engine knows PressRecorder by the time
// the scene that uses it is loaded.
void registerRecorder(Registry& registry) { registry.add<PressRecorder>(); }

// The delta is not worked out from the positions. A script has to give it itself, equal to the
// step from the touch's previous position, or the drag heard will not match the path.
Touch at(TouchPhase phase, Vec2 position, Vec2 delta = {0, 0}) { return {0, phase, position, delta}; }

// Two cameras on a 200 x 100 screen looking along +Z: Front (depth 1) sees
// only layer 8, Back (depth 0) every layer. Knob (layer 5) is an 8-unit box 10
// units ahead, 40 pixels wide in the middle of the screen; Badge (layer 8)
// sits to its right.
class PressDragTest : public EngineTestWith<registerRecorder> {
protected:
    // With a 90 degree vertical view and a screen twice as wide as high, the half-width at
    // distance 10 is 20 units, or 100 pixels. Knob's 4 units to each side make 20 pixels, a little
    // over 21 at its near face, so a touch 18 pixels out is still on it and one 30 pixels out is
    // not. Badge at x 15 lies 75 pixels right of the centre, at pixel 175.
    void SetUp() override {
        writeScene("ui", R"([
            {"name": "Back", "components": [{"type": "Camera", "fields": {"fieldOfView": 90}}]},
            {"name": "Front", "components": [{"type": "Camera", "fields": {"fieldOfView": 90, "depth": 1, "cullingMask": [8]}}]},
            {"name": "Knob", "layer": 5, "transform": {"position": [0, 0, 10]},
             "components": [{"type": "BoxCollider", "fields": {"size": [8, 8, 1]}}, {"type": "PressRecorder"}]},
            {"name": "Badge", "layer": 8, "transform": {"position": [15, 0, 10]},
             "components": [{"type": "BoxCollider", "fields": {"size": [4, 4, 1]}}, {"type": "PressRecorder"}]}])");
        start();
        // Every pixel position in the scripts counts on this width and height; changing them moves
        // both objects on the screen.
        engine->app.screen = {200, 100, 160};
        ASSERT_TRUE(engine->scenes.load("ui"));
        frames(1);
    }
    // Each inner list is the whole set of touches for one frame, so an empty list is a frame in
    // which the finger is gone. The journal is cleared first, but the scene and any touch still
    // held carry over from one script to the next.
    std::vector<std::string> play(const std::vector<std::vector<Touch>>& script) {
        journal().clear();
        for (const auto& touches : script) {
            engine->input.setTouches(touches);
            frames(1);
        }
        return journal();
    }
    using Lines = std::vector<std::string>;
};

// All cases run in one scene, one after another. Each script therefore ends, cancels or drops its
// touch, which leaves nothing pressed for the next.
TEST_F(PressDragTest, APressedTouchDragsReleasesAndClicksByItsRule) {
    const Vec2 centre{100, 50};
    struct Case {
        const char* what;
        bool movementRule;
        std::vector<std::vector<Touch>> script;
        Lines heard;
    };
    // The object that took the press also hears the drags and the release, even when the touch has
    // left it. A click needs more: the touch must end normally and over that object. Under the
    // movement rule 16 pixels of travel still click and 17 do not, and coming back to the starting
    // point does not win the click back.
    const Case cases[] = {
        {"still", false,
         {{at(TouchPhase::Began, centre)}, {at(TouchPhase::Stationary, centre)}, {at(TouchPhase::Ended, centre)}},
         {"Knob press by Back", "Knob release by Back", "Knob click"}},
        {"travelling on the knob, always clicks", false,
         {{at(TouchPhase::Began, centre)}, {at(TouchPhase::Moved, centre + Vec2(18, 0), {18, 0})}, {at(TouchPhase::Ended, centre + Vec2(18, 0))}},
         {"Knob press by Back", "Knob drag 18,0 by Back", "Knob release by Back", "Knob click"}},
        {"slid off the knob, lifted beside it", false,
         {{at(TouchPhase::Began, centre)}, {at(TouchPhase::Moved, centre + Vec2(30, 0), {30, 0})}, {at(TouchPhase::Ended, centre + Vec2(30, 0))}},
         {"Knob press by Back", "Knob drag 30,0 by Back", "Knob release by Back"}},
        {"slid off the knob and back onto it", false,
         {{at(TouchPhase::Began, centre)}, {at(TouchPhase::Moved, centre + Vec2(30, 0), {30, 0})},
          {at(TouchPhase::Moved, centre, {-30, 0})}, {at(TouchPhase::Ended, centre)}},
         {"Knob press by Back", "Knob drag 30,0 by Back", "Knob drag -30,0 by Back", "Knob release by Back", "Knob click"}},
        {"travelling past the threshold under the movement rule", true,
         {{at(TouchPhase::Began, centre)}, {at(TouchPhase::Moved, centre + Vec2(17, 0), {17, 0})},
          {at(TouchPhase::Moved, centre, {-17, 0})}, {at(TouchPhase::Ended, centre)}},
         {"Knob press by Back", "Knob drag 17,0 by Back", "Knob drag -17,0 by Back", "Knob release by Back"}},
        {"within the threshold under the movement rule", true,
         {{at(TouchPhase::Began, centre)}, {at(TouchPhase::Moved, centre + Vec2(0, 16), {0, 16})}, {at(TouchPhase::Ended, centre + Vec2(0, 16))}},
         {"Knob press by Back", "Knob drag 0,16 by Back", "Knob release by Back", "Knob click"}},
        {"lost without ending", false,
         {{at(TouchPhase::Began, centre)}, {}},
         {"Knob press by Back", "Knob release by Back"}},
        {"cancelled", false,
         {{at(TouchPhase::Began, centre)}, {at(TouchPhase::Canceled, centre)}},
         {"Knob press by Back", "Knob release by Back"}},
        {"begun on empty space, then moved onto the knob", false,
         {{at(TouchPhase::Began, {10, 10})}, {at(TouchPhase::Moved, centre, {90, 40})}, {at(TouchPhase::Ended, centre)}},
         {}},
        {"the front camera sees the badge", false,
         {{at(TouchPhase::Began, {175, 50})}, {at(TouchPhase::Ended, {175, 50})}},
         {"Badge press by Front", "Badge release by Front", "Badge click"}},
    };
    for (const Case& c : cases) {
        // Set for every case, because the same Knob serves them all and would otherwise keep the
        // previous case's rule.
        engine->find("Knob")->getComponent<PressRecorder>()->movementRule = c.movementRule;
        // Comparing the whole journal also catches an extra event or a wrong order, not just a
        // missing one.
        EXPECT_EQ(play(c.script), c.heard) << c.what;
    }
}

TEST_F(PressDragTest, ThePressPointIsWhereThePressRayHit) {
    play({{at(TouchPhase::Began, {110, 55})}});
    // 10 pixels right of the centre is a tenth of the half-width: 0.1 * 2 * 9.5 units out.
    const Vec3 point = engine->system<UiEvents>().lastPressPoint();
    // The near face of Knob: its centre at z 10 less half its depth of 1.
    EXPECT_NEAR(point.z, 9.5f, 1e-4);
    EXPECT_NEAR(point.x, 0.1f * 2 * 9.5f, 1e-4);
    // 5 pixels above the centre is a tenth of the 50-pixel half-height, and at 90 degrees the
    // half-height equals the distance: 0.1 * 9.5 = 0.95. The positive sign holds because screen y
    // grows upwards.
    EXPECT_NEAR(point.y, 0.1f * 9.5f, 1e-4);
    EXPECT_EQ(engine->system<UiEvents>().currentTouch(), nullptr) << "only while an event is delivered";
}

}  // namespace
}  // namespace bookar::test_support
