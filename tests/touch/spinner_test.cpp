// The drag spinners: a finger that lands on a collider turns the model from
// the next frame on; after it lifts the model coasts and slows down.
#include "platform/base/log.h"
#include "touch_fixture.h"

namespace bookar::test_support {
namespace {

// A camera looking along +Z at a planet in the middle of the 1280 x 720
// screen; a moon to the right of it; empty space in the corners.
constexpr const char* camera = R"({"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]})";
constexpr Vec2 onPlanet{640, 360}, onMoon{900, 360}, onNothing{20, 20};

std::string planet(const char* name, const char* type, float x, const std::string& fields = "{}") {
    return std::string(R"({"name": ")") + name + R"(", "transform": {"position": [)" + std::to_string(x) +
           R"(, 0, 10]}, "components": [{"type": "SphereCollider", "fields": {"radius": 2}},
           {"type": ")" + type + R"(", "fields": )" + fields + "}]}";
}
const std::string moon = R"({"name": "Moon", "transform": {"position": [4, 0, 10]},
                              "components": [{"type": "SphereCollider"}]})";

// A horizontal drag: down, then `steps` moves of `dx` pixels, then up.
TouchScript drag(Vec2 from, float dx, int steps) {
    TouchScript script{{finger(TouchPhase::Began, from)}};
    Vec2 at = from;
    for (int i = 0; i < steps; ++i) {
        at.x += dx;
        script.push_back({finger(TouchPhase::Moved, at, {dx, 0})});
    }
    script.push_back({finger(TouchPhase::Ended, at)});
    return script;
}

class SpinnerTest : public TouchTest {
protected:
    // The planet's turn about world Y after each frame of the script, rounded to 0.01 degrees.
    std::vector<float> yawTrack(const TouchScript& script, const char* name = "Planet") {
        std::vector<float> track;
        for (const auto& touches : script) {
            play({touches});
            track.push_back(std::round(turnAbout(object(name).transform.rotation(), axis::up) * 100) / 100);
        }
        return track;
    }
};

TEST_F(SpinnerTest, AFingerOnAColliderTurnsTheModelFromTheNextFrameAndItCoastsAfterwards) {
    struct Case {
        const char* what;
        Vec2 from;
        std::vector<float> yaw;  // after each frame: down, two moves of 10 px right, up, two more
    };
    const Case cases[] = {
        // The first drag step coasts from (0, 0): velocity 0.5 * (650 - 660) = -5 after the second.
        {"on the planet", onPlanet, {0, -4.5f, -9, -13.25f, -16.86f, -19.93f}},
        {"on another object's collider", onMoon, {0, -4.5f, -9, -13.25f, -16.86f, -19.93f}},
        {"on empty space", onNothing, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        load("[" + std::string(camera) + ", " + planet("Planet", "DraggableObjectSpinner", 0) + ", " + moon + "]");
        TouchScript script = drag(c.from, 10, 2);
        script.push_back({});
        script.push_back({});
        EXPECT_EQ(yawTrack(script), c.yaw) << c.what;
        engine.reset();
    }
}

TEST_F(SpinnerTest, OneTouchOnEitherOfTwoSpinnersDragsBoth) {
    load("[" + std::string(camera) + ", " + planet("Planet", "DraggableObjectSpinner", 0) + ", " +
         planet("Other", "DraggableObjectSpinnerYlocked", 6) + "]");
    play(drag(onPlanet, 10, 2));
    EXPECT_NEAR(turnAbout(object("Planet").transform.rotation(), axis::up), -13.25f, 0.01);
    EXPECT_NEAR(turnAbout(object("Other").transform.rotation(), axis::up), -13.25f, 0.01);
}

TEST_F(SpinnerTest, WhileTwoFingersAreDownTheLastOneFingerMovementRepeats) {
    load("[" + std::string(camera) + ", " + planet("Planet", "DraggableObjectSpinner", 0) + "]");
    const TouchScript script = {
        {finger(TouchPhase::Began, onPlanet)},
        {finger(TouchPhase::Moved, {650, 360}, {10, 0})},
        {finger(0, TouchPhase::Moved, {680, 360}, {30, 0}), finger(1, TouchPhase::Began, {100, 100})},
        {finger(0, TouchPhase::Moved, {710, 360}, {30, 0}), finger(1, TouchPhase::Moved, {100, 100})},
        {finger(TouchPhase::Ended, {710, 360})},
        {},
    };
    // The repeated snapshot also leaves the coasting velocity at zero: one
    // coasting step of no turn, and the model stands.
    EXPECT_EQ(yawTrack(script), (std::vector<float>{0, -4.5f, -9, -13.5f, -13.5f, -13.5f}));
    EXPECT_EQ(engine->routines.count(), 1u) << "only LookForTouch is left";
}

TEST_F(SpinnerTest, CoastingEndsBelowTheStopRateOrNeverWithAFrictionOfOne) {
    struct Case {
        const char* fields;
        int coastingFrames;  // -1: still coasting after 1000 frames
    };
    // A release at 10 degrees per frame: the last drag step moved 20 px left.
    const Case cases[] = {{"{}", 86}, {R"({"friction": 1})", -1}};
    for (const Case& c : cases) {
        load("[" + std::string(camera) + ", " + planet("Planet", "DraggableObjectSpinner", 0, c.fields) + "]");
        play({{finger(TouchPhase::Began, onPlanet)},
              {finger(TouchPhase::Moved, {640, 360}, {0, 0})},
              {finger(TouchPhase::Moved, {620, 360}, {-20, 0})},
              {finger(TouchPhase::Ended, {620, 360})}});
        // The release frame made the first coasting step; LookForTouch and FreeSpin run.
        int coasting = 1;
        while (engine->routines.count() == 2 && coasting < 1000) {
            play({{}});
            ++coasting;
        }
        EXPECT_EQ(c.coastingFrames < 0 ? 1000 : coasting, c.coastingFrames < 0 ? 1000 : c.coastingFrames + 1) << c.fields;
        engine.reset();
    }
}

TEST_F(SpinnerTest, TheYlockedTwinTiltsWhileDraggedButCoastsAboutYAlone) {
    load("[" + std::string(camera) + ", " + planet("Planet", "DraggableObjectSpinner", 0) + ", " +
         planet("Locked", "DraggableObjectSpinnerYlocked", 6) + "]");
    // Dragged 10 px up per frame: +4.5 degrees about world X per step.
    play({{finger(TouchPhase::Began, onPlanet)},
          {finger(TouchPhase::Moved, {640, 370}, {0, 10})},
          {finger(TouchPhase::Moved, {640, 380}, {0, 10})}});
    for (const char* name : {"Planet", "Locked"})
        EXPECT_NEAR(turnAbout(object(name).transform.rotation(), axis::right), 9, 1e-3) << name;
    play({{finger(TouchPhase::Ended, {640, 380})}, {}, {}});
    EXPECT_NEAR(turnAbout(object("Locked").transform.rotation(), axis::right), 9, 1e-3);
    // velocity.x = 0.5 * (370 - 380) = -5: coasting turns about X by 4.25, 3.61, 3.07.
    EXPECT_NEAR(turnAbout(object("Planet").transform.rotation(), axis::right), 9 + 4.25f + 3.6125f + 3.0706f, 1e-2);
}

TEST_F(SpinnerTest, ANewGrabStopsTheCoastingWhenTheDragStarts) {
    load("[" + std::string(camera) + ", " + planet("Planet", "DraggableObjectSpinner", 0) + "]");
    play(drag(onPlanet, 10, 2));  // coasting at -5 degrees a frame, decaying
    const TouchScript regrab = {
        {finger(TouchPhase::Began, onPlanet)},       // grabbed while coasting
        {finger(TouchPhase::Stationary, onPlanet)},  // a last coasting step (it resumes first), then the drag
        {finger(TouchPhase::Stationary, onPlanet)},
        {finger(TouchPhase::Stationary, onPlanet)},
    };
    const float before = turnAbout(object("Planet").transform.rotation(), axis::up);
    std::vector<float> track = yawTrack(regrab);
    EXPECT_NEAR(track[0], before - 5 * 0.85f * 0.85f, 0.01);
    EXPECT_NEAR(track[1], track[0] - 5 * 0.85f * 0.85f * 0.85f, 0.01);
    EXPECT_EQ(track[2], track[1]) << "no more coasting once the drag runs";
    EXPECT_EQ(track[3], track[1]);
}

TEST_F(SpinnerTest, WithoutAColliderItLogsOnceAndNeverTurns) {
    load("[" + std::string(camera) +
         R"(, {"name": "Planet", "transform": {"position": [0, 0, 10]}, "components": [{"type": "DraggableObjectSpinner"}]},
              {"name": "Backdrop", "transform": {"position": [0, 0, 20]}, "components": [{"type": "BoxCollider", "fields": {"size": [50, 50, 1]}}]}])");
    play(drag(onPlanet, 10, 3));
    int errors = 0;
    for (const LogLine& line : engine->log.lines)
        if (line.level == LogLevel::Error) {
            ++errors;
            EXPECT_EQ(line.text, "Touch Spinner ERROR: Touch Spinner requires a collider on the object!");
        }
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(object("Planet").transform.rotation(), identityRotation());
}

}  // namespace
}  // namespace bookar::test_support
