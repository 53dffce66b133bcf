// The thumb stick: pressed, dragged within its radius and released, with
// touches delivered through the UI toolkit.
#include "touch/ZenuJoystickNew.h"
#include "touch_fixture.h"

namespace bookar::test_support {
namespace {

// A 90-degree camera on the default 1280 x 720 screen: on the knob's front
// face, 10 units ahead, 36 pixels are one unit.
constexpr float unit = 36;
constexpr Vec2 centre{640, 360};

class JoystickTest : public TouchTest {
protected:
    // `rest` is the knob's local position under Pad, so (1, 0, 0) puts it one unit right of the
    // pad's origin. `fields` is pasted into the scene as JSON text and must be a whole object;
    // "{}" leaves the component's defaults.
    void loadStick(Vec3 rest, const std::string& fields = "{}") {
        load(R"([{"name": "UI Camera", "components": [{"type": "Camera", "fields": {"fieldOfView": 90}}]},
                 {"id": "pad", "name": "Pad", "transform": {"position": [0, 0, 10.5]}},
                 {"name": "Knob", "parent": "pad", "transform": {"position": [)" +
             std::to_string(rest.x) + "," + std::to_string(rest.y) + "," + std::to_string(rest.z) +
             R"(]}, "components": [{"type": "BoxCollider"}, {"type": "ZenuJoystickNew", "fields": )" + fields + "}]}]");
        // Fetched again after each load: the pointer belongs to the scene just loaded and must not
        // be used once the engine is reset.
        stick = object("Knob").getComponent<ZenuJoystickNew>();
    }
    // Presses where the knob is and drags by the given steps of pixels.
    void dragBy(Vec2 from, std::initializer_list<Vec2> steps) {
        // The press takes one frame with no delta. Each step then takes one frame, its pixels
        // added to the position and also passed as that frame's delta. The finger is still down at
        // the end.
        play({{finger(TouchPhase::Began, from)}});
        Vec2 at = from;
        for (Vec2 step : steps) {
            at += step;
            play({{finger(TouchPhase::Moved, at, step)}});
        }
    }
    Vec3 knob() { return object("Knob").transform.localPosition; }
    ZenuJoystickNew* stick = nullptr;
};

void expectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
}

TEST_F(JoystickTest, TheKnobFollowsTheFingerWithinItsRadiusAndPublishesItsOffset) {
    struct Case {
        const char* what;
        Vec3 rest;
        std::string fields;
        std::vector<Vec2> steps;
        Vec2 position;
    };
    // With the default radius of 2, the expected output is (clamped knob - rest) / radius. A drag
    // of (3, 4) units has length 5, is cut to (1.2, 1.6) and gives (0.6, 0.8). From a rest at x =
    // 1, six units left reaches -5, is cut to -2, and (-2 - 1) / 2 = -1.5, so the output can leave
    // the range -1 to 1.
    const Case cases[] = {
        {"one unit right", {0, 0, 0}, "{}", {{unit, 0}}, {0.5f, 0}},
        {"up and left", {0, 0, 0}, "{}", {{-unit / 2, 0}, {0, unit}}, {-0.25f, 0.5f}},
        {"clamped to the radius", {0, 0, 0}, "{}", {{4 * unit, 0}}, {1, 0}},
        {"clamped along its direction", {0, 0, 0}, "{}", {{3 * unit, 4 * unit}}, {0.6f, 0.8f}},
        {"a wider radius", {0, 0, 0}, R"({"radius": 4})", {{2 * unit, 0}}, {0.5f, 0}},
        {"scaled across", {0, 0, 0}, R"({"scale": [2, 1, 1]})", {{unit / 2, unit / 2}}, {0.5f, 0.25f}},
        {"locked sideways", {0, 0, 0}, R"({"horizontalLock": true})", {{unit, unit}}, {0, 0.5f}},
        // The clamp circle is about the parent's origin, the output about the rest place.
        {"a rest place off the origin, clamped", {1, 0, 0}, "{}", {{3 * unit, 0}}, {0.5f, 0}},
        {"a rest place off the origin, past -1", {1, 0, 0}, "{}", {{-6 * unit, 0}}, {-1.5f, 0}},
    };
    for (const Case& c : cases) {
        loadStick(c.rest, c.fields);
        // The press has to land on the knob wherever it rests: x = 1 gives pixel 640 + 36 = 676.
        const Vec2 onKnob = centre + Vec2(c.rest.x, c.rest.y) * unit;
        play({{finger(TouchPhase::Began, onKnob)}});
        Vec2 at = onKnob;
        for (Vec2 step : c.steps) {
            at += step;
            play({{finger(TouchPhase::Moved, at, step)}});
        }
        expectNear(stick->position, c.position, c.what);
        EXPECT_LE(glm::length(knob()), stick->radius + 1e-5f) << c.what;
        EXPECT_FLOAT_EQ(knob().z, 0) << c.what;

        play({{finger(TouchPhase::Ended, at)}});
        expectNear(stick->position, {0, 0}, c.what);
        EXPECT_EQ(knob(), c.rest) << c.what << ": released, it springs back";
        engine.reset();
    }
}

TEST_F(JoystickTest, APressAloneOrADisabledStickLeavesTheOutputAtZero) {
    loadStick({0, 0, 0});
    play({{finger(TouchPhase::Began, centre)}, {finger(TouchPhase::Stationary, centre)}});
    expectNear(stick->position, {0, 0}, "pressed, not dragged");
    // Lifted first, so that the disabled check below starts from a new press and not a held one.
    play({{finger(TouchPhase::Ended, centre)}});

    stick->setEnabled(false);
    dragBy(centre, {{unit, 0}});
    expectNear(stick->position, {0, 0}, "disabled");
    EXPECT_EQ(knob(), Vec3(0));
}

TEST_F(JoystickTest, ATouchThatBeganElsewhereDoesNotMoveTheKnob) {
    loadStick({0, 0, 0});
    // The press lies 540 px, or 15 units, left of the knob, and the two steps end at x = 172,
    // still well short of it.
    dragBy({100, 100}, {{unit, 0}, {unit, 0}});
    expectNear(stick->position, {0, 0}, "began off the knob");
}

}  // namespace
}  // namespace bookar::test_support
