// The scene helpers and effects: the marker at the view's centre, the fixed
// offset, the light estimate, the billboard, the parallax layer and the
// flickering light.
#include <algorithm>

#include "ar/LightEstimation.h"
#include "ar/TrueParallax.h"
#include "ar/ar_rig.h"
#include "ar/lockToCamera.h"
#include "platform/ar/ar_camera_manager.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/services/device_sensors.h"
#include "platform/services/random_source.h"

namespace bookar::test_support {
namespace {

// Loads small AR scenes, steps the engine frame by frame and checks what the scene helpers and
// effects did to transforms and lights. A test loads a scene, sets the inputs the effect reads,
// such as the screen, the light estimate or the sensor readings, runs frames and looks its
// components up by object name. Loops over cases drop the engine at the end of an iteration, so
// references taken from it must not outlive that iteration. The parallax and flicker fixtures
// build on this one and wrap its load with the fields of their own component.
class SceneEffectsTest : public ARSceneTest {
protected:
    // Throws instead of returning null, so a wrong name or a missing component ends the test with
    // the object's name in the message and callers need no check. The reference points into the
    // engine and dangles after engine.reset().
    template <class T>
    T& component(std::string_view object) {
        GameObject* holder = engine->find(object);
        T* found = holder ? holder->getComponent<T>() : nullptr;
        if (!found) throw std::runtime_error("no such component on " + std::string(object));
        return *found;
    }
    // Keeps the order of the log and drops the other levels, so a test can compare the exact
    // sequence of messages. Errors have to be checked separately through log.errors().
    std::vector<std::string> infoLines() const {
        std::vector<std::string> lines;
        for (const LogLine& line : engine->log.lines)
            if (line.level == LogLevel::Info) lines.push_back(line.text);
        return lines;
    }
};

// The target is placed in the first frame and then left where it is, while the side is worked out
// anew and logged in every frame. The moved cases depend on this: an offset added after the first
// frame would be lost if the target were placed again.
TEST_F(SceneEffectsTest, LockToCameraTakesTheCentreInWholePixelsAndSaysWhichSideItIsOn) {
    struct Case {
        int width;
        float moveRight;  // world units along x after the start
        const char* side;
    };
    const Case cases[] = {
        {1081, 0, "left"},     // the centre rounds down to 540, just left of the middle
        {1080, 0, "left"},     // exactly in the middle counts as left
        {1080, 0.01f, "right"},
        {1081, -0.01f, "left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " wide, moved " + std::to_string(c.moveRight));
        load("Lock", R"({"name": "Target", "components": [{"type": "lockToCamera",
                           "fields": {"camera": {"object": "camera"}}}]})");
        // Set between the load and the first frame, because that frame computes the target's place
        // from the screen size.
        engine->app.screen = {c.width, 720, 160};
        frames(1);
        const Camera& camera = component<Camera>("Camera");
        // Half a pixel on the near plane is far above the tolerance.
        expectNear(at("Target").localPosition,
                   camera.screenToWorldPoint({static_cast<float>(c.width / 2), 360, camera.nearClipPlane}));
        // A hundredth of a unit is enough to change sides. The width of 1081 starts left of the
        // middle and moves further left, so its answer stays the same.
        at("Target").localPosition.x += c.moveRight;
        // Drops what the first frame logged, so that exactly one line for each of the next three
        // frames is left to compare.
        engine->log.lines.clear();
        frames(3);
        const std::string line = std::string("target is on the ") + c.side + " side!";
        EXPECT_EQ(infoLines(), (std::vector<std::string>{line, line, line}));
        engine.reset();
    }
}

// The value replaces the local position from the scene, (9, 9, 9), instead of being added to it.
// The parent stands at (1, 1, 1), unturned and unscaled, so the world position is (1.5, 0.75, 3).
TEST_F(SceneEffectsTest, AndroidRepositioningSetsTheLocalPositionWhenCreated) {
    load("Offset", R"({"id": "holder", "name": "Holder", "transform": {"position": [1, 1, 1]}},
        {"name": "Shifted", "parent": "holder", "transform": {"position": [9, 9, 9]},
         "components": [{"type": "AndroidRepositioning", "fields": {"repositionValue": [0.5, -0.25, 2]}}]})");
    frames(1);
    EXPECT_EQ(at("Shifted").localPosition, Vec3(0.5f, -0.25f, 2));
    expectNear(at("Shifted").position(), {1.5f, 0.75f, 3});
}

// The light's values differ from the estimates used in the tests, so an untouched value can be
// told from one that was taken over. Both managers hand on the engine's one light estimate, which
// means that only the subscription decides whose frames reach the light.
constexpr const char* estimatedLight = R"({"name": "Sun", "components": [
    {"type": "Light", "fields": {"intensity": 3, "color": [0.2, 0.3, 0.4], "colorTemperature": 4000}},
    {"type": "LightEstimation", "fields": {"m_CameraManager": {"object": "arCamera"}}}]},
    {"id": "arCamera", "name": "AR Camera", "components": [{"type": "ARCameraManager"}]},
    {"id": "other", "name": "Other Camera", "components": [{"type": "ARCameraManager"}]})";

// Brightness, temperature and colour correction are optional one by one. A value that is absent
// leaves both the light and the follower's own record as they were, so the light may combine
// values from different frames.
TEST_F(SceneEffectsTest, LightEstimationTakesOnlyTheValuesTheFrameCarries) {
    load("Estimate", estimatedLight);
    // A reference into the source: assigning to it later changes what the next frames carry.
    ARLightEstimationData& estimate = engine->system<ARSource>().lightEstimate;
    estimate.averageBrightness = 0.8f;
    frames(2);
    const Light& light = component<Light>("Sun");
    LightEstimation& follower = component<LightEstimation>("Sun");
    EXPECT_FLOAT_EQ(light.intensity, 0.8f);
    // Untouched by the estimate; the scene gives three components and the alpha comes out as 1.
    EXPECT_EQ(light.color, (Color{0.2f, 0.3f, 0.4f, 1}));
    EXPECT_FLOAT_EQ(light.colorTemperature, 4000);
    EXPECT_EQ(follower.brightness(), 0.8f);
    EXPECT_FALSE(follower.colorTemperature().has_value());
    EXPECT_FALSE(follower.colorCorrection().has_value());

    // A later frame without a brightness keeps the last one.
    estimate = {.averageBrightness = std::nullopt, .averageColorTemperature = 5500.0f,
                .colorCorrection = Color{1, 0.5f, 0.25f, 1}};
    frames(1);
    EXPECT_FLOAT_EQ(light.intensity, 0.8f);
    EXPECT_FLOAT_EQ(light.colorTemperature, 5500);
    EXPECT_EQ(light.color, (Color{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(follower.brightness(), 0.8f);
    EXPECT_EQ(follower.colorTemperature(), 5500.0f);
    EXPECT_TRUE(engine->log.errors().empty());
}

// Follows one subscription through disabling, enabling and changing managers. Both managers read
// the same estimate, so the test tells them apart by disabling one of them and by looking at their
// listener lists.
TEST_F(SceneEffectsTest, LightEstimationListensOnlyWhileEnabledAndToItsCurrentManager) {
    load("Estimate", estimatedLight);
    frames(1);
    ARLightEstimationData& estimate = engine->system<ARSource>().lightEstimate;
    const Light& light = component<Light>("Sun");
    LightEstimation& follower = component<LightEstimation>("Sun");

    // The estimate changes while nobody listens. The light keeps the scene's 3 and takes the 0.1
    // with the first frame after enabling.
    follower.setEnabled(false);
    estimate.averageBrightness = 0.1f;
    frames(1);
    EXPECT_FLOAT_EQ(light.intensity, 3) << "disabled: not listening";
    follower.setEnabled(true);
    frames(1);
    EXPECT_FLOAT_EQ(light.intensity, 0.1f);

    // The other manager's camera stops: frames come from neither any more.
    ARCameraManager& other = component<ARCameraManager>("Other Camera");
    follower.setCameraManager(&other);
    follower.setCameraManager(&other);  // the same one again changes nothing
    EXPECT_EQ(follower.cameraManager(), &other);
    // The first manager is still enabled and goes on sending frames. With the second one off, a
    // light that changed to 0.6 would prove that the old subscription was still there.
    other.setEnabled(false);
    estimate.averageBrightness = 0.6f;
    frames(2);
    EXPECT_FLOAT_EQ(light.intensity, 0.1f) << "the old manager's frames no longer reach it";
    other.setEnabled(true);
    frames(1);
    EXPECT_FLOAT_EQ(light.intensity, 0.6f);
    // Switched while disabled, it listens to the new manager once enabled, once.
    follower.setEnabled(false);
    follower.setCameraManager(&component<ARCameraManager>("AR Camera"));
    follower.setEnabled(true);
    // Empty means that no subscription is left behind, neither from disabling before the switch
    // nor as a duplicate from setting the same manager twice.
    EXPECT_TRUE(other.frameReceived.empty());
    EXPECT_FALSE(component<ARCameraManager>("AR Camera").frameReceived.empty());
    EXPECT_TRUE(engine->log.errors().empty());
}

// The orientation comes from the camera's axes and not from the direction between the two objects:
// the plate stands off centre and starts turned, yet neither shows in the result. The turns with a
// roll, such as 90 degrees about z, are what tests the up vector.
TEST_F(SceneEffectsTest, TheBillboardFacesAwayFromTheCameraWithTheCamerasUp) {
    const Vec3 cameraTurns[] = {{0, 0, 0}, {0, 0, 90}, {30, 45, 0}, {-20, 170, 60}};
    for (Vec3 turn : cameraTurns) {
        SCOPED_TRACE(turn.z);
        load("Billboard", R"({"name": "Plate", "transform": {"position": [0.3, -0.2, 2], "euler": [10, 20, 30]},
            "components": [{"type": "CameraFacingBillboard", "fields": {"m_Camera": {"object": "camera"}}}]})");
        // One frame passes with the camera unturned, so the second one shows that the plate
        // follows later turns and is not just set at the start.
        frames(1);
        at("Camera").setRotation(fromEuler(turn));
        frames(1);
        const Transform& camera = at("Camera");
        expectNear(at("Plate").forward(), -camera.forward());
        expectNear(at("Plate").up(), camera.up());
        engine.reset();
    }
}

// The tilt is fed as the sensors' two readings apart, so a test tells which one moved it.
class ParallaxTest : public SceneEffectsTest {
protected:
    // Hides the base class's load, hence the qualified call. The layer has a parent away from the
    // origin, so local and world positions differ.
    void load(const std::string& fields, bool gyroscope) {
        SceneEffectsTest::load("Parallax", R"({"id": "holder", "name": "Holder", "transform": {"position": [1, 2, 3]}},
            {"name": "Layer", "parent": "holder", "transform": {"position": [0.1, 0.1, 0.1]},
             "components": [{"type": "TrueParallax", "fields": )" + fields + "}]}");
        // Has to be set before the first frame, in which the component decides which reading it
        // uses.
        sensors().hasGyroscope = gyroscope;
    }
    DeviceSensors& sensors() { return engine->system<DeviceSensors>(); }
    // UseGyroscope is static and outlives the engine. Without this, the false of the last case
    // below would carry over into later tests, which feed gravity alone.
    void TearDown() override { TrueParallax::UseGyroscope = true; }
};

// Gravity is read only if the device has a gyroscope and it is wanted; otherwise the acceleration
// is. In numbers: a change of (0.1, -0.05) times Speed 2, reversed, is a target step of (-0.2,
// 0.1), within MaxOffset, and 0.4 of it moves the layer by (-0.08, 0.04). The change of 0.3 along
// z has no effect.
TEST_F(ParallaxTest, ItMovesAgainstTheChangeOfTheReadingItUses) {
    struct Case {
        const char* name;
        bool gyroscope, useGyroscope;
        bool readsGravity;
    };
    const Case cases[] = {
        {"gyroscope", true, true, true},
        {"no gyroscope although asked for", false, true, false},
        {"gyroscope not wanted", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrueParallax::UseGyroscope = c.useGyroscope;
        load(R"({"Speed": 2, "MaxOffset": [0.5, 0.5, 0]})", c.gyroscope);
        // This frame takes the first reading; the changes below are measured from it.
        frames(1);
        EXPECT_EQ(component<TrueParallax>("Layer").IsGyroEnabled(), c.readsGravity);
        EXPECT_EQ(sensors().gyroscopeEnabled, c.readsGravity);
        const Vec3 start = at("Layer").position();
        // Only the reading in use changes: x by 0.1, y by -0.05.
        (c.readsGravity ? sensors().gravity : sensors().acceleration) += Vec3(0.1f, -0.05f, 0.3f);
        frames(1);
        // Against the change, times Speed, 0.4 of the way; z stays.
        expectNear(at("Layer").position(), start + Vec3(-0.2f, 0.1f, 0) * 0.4f);
        // The other reading changing moves nothing.
        (c.readsGravity ? sensors().acceleration : sensors().gravity) += Vec3(0.3f, 0.3f, 0);
        const Vec3 settled = at("Layer").position();
        // Nothing moves although the layer covered just 0.4 of its last step: the target is
        // measured from the current position, so without a new change there is no rest to catch up
        // on.
        frames(2);
        expectNear(at("Layer").position(), settled);
        engine.reset();
    }
}

// The step is clamped per axis before the easing. (10, -10) becomes (0.05, -0.02), and 0.4 of that
// moves the layer by (0.02, -0.008). Clamping after the easing would give the full (0.05, -0.02).
TEST_F(ParallaxTest, OneFramesStepIsClampedAroundTheCurrentPosition) {
    load(R"({"Speed": 10, "MaxOffset": [0.05, 0.02, 0]})", true);
    frames(1);
    const Vec3 start = at("Layer").position();
    sensors().gravity += Vec3(-1, 1, 0);  // a target step of (10, -10)
    frames(1);
    expectNear(at("Layer").position(), start + Vec3(0.05f, -0.02f, 0) * 0.4f);
}

// The component remembers the last landscape orientation, and portrait does not clear it. Left,
// portrait, left therefore resets once, while left, right, left resets three times.
TEST_F(ParallaxTest, EachLandscapeOrientationResetsThePositionWhenItIsFirstSeen) {
    load("{}", true);  // Speed 0: only the resets move it
    frames(1);
    struct Step {
        DeviceOrientation orientation;
        bool resets;
    };
    const Step steps[] = {
        {DeviceOrientation::Portrait, false},      {DeviceOrientation::LandscapeLeft, true},
        {DeviceOrientation::LandscapeLeft, false}, {DeviceOrientation::Portrait, false},
        {DeviceOrientation::LandscapeLeft, false}, {DeviceOrientation::LandscapeRight, true},
        {DeviceOrientation::LandscapeRight, false}, {DeviceOrientation::LandscapeLeft, true},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        // Moved away from zero before each step, so that a reset can be seen.
        at("Layer").localPosition = {0.1f, 0.2f, 0.3f};
        sensors().orientation = steps[i].orientation;
        frames(1);
        // The world position goes back and forth through the parent: within rounding.
        expectNear(at("Layer").localPosition, steps[i].resets ? Vec3(0, 0, 0) : Vec3(0.1f, 0.2f, 0.3f));
    }
}

// The scene gives the light an intensity of 9 and a range of 7, both outside what the flicker
// produces. A property that still has its scene value was therefore never written.
class FlickerTest : public SceneEffectsTest {
protected:
    // The light's intensity and range after each of `count` frames.
    std::vector<std::pair<float, float>> run(const std::string& fields, int count) {
        load("Flicker", R"({"name": "Fire", "components": [{"type": "Light", "fields": {"intensity": 9, "range": 7}},
                          {"type": "flickeringLight", "fields": )" + fields + "}]}");
        std::vector<std::pair<float, float>> seen;
        for (int i = 0; i < count; ++i) {
            // Read after every single frame, so element i holds the values of frame i + 1.
            frames(1);
            const Light& light = component<Light>("Fire");
            seen.emplace_back(light.intensity, light.range);
        }
        EXPECT_TRUE(engine->log.errors().empty());
        return seen;
    }
};

TEST_F(FlickerTest, TheDefaultCampfireDrawsTheIntensityFromItsRangeAndLeavesTheRangeAlone) {
    const auto seen = run("{}", 500);
    // Start values beyond the opposite ends of the range, so the first draw replaces both.
    float low = 1, high = 0;
    for (const auto& [intensity, range] : seen) {
        EXPECT_GE(intensity, 0.5f);
        EXPECT_LE(intensity, 0.6f);
        EXPECT_EQ(range, 7);
        low = std::min(low, intensity);
        high = std::max(high, intensity);
    }
    EXPECT_LT(low, 0.51f) << "the draws spread over the range";
    EXPECT_GT(high, 0.59f);
}

// The phase grows by 5 degrees a frame and takes both 360 and 0, which have the same sine; that
// makes 73 steps instead of 72. The value is the base plus half the flicker times (1 + sine): the
// intensity peaks at 0.6 and passes 0.55 in frames 72 and 73, the range peaks at 12 and passes 11.
TEST_F(FlickerTest, ASineFlickerOfSpeedFiveRepeatsEvery73Frames) {
    struct Case {
        const char* fields;
        bool intensity, range;
    };
    const Case cases[] = {
        {R"({"campfireIntesityStyle": "Sine"})", true, false},
        {R"({"campfireMethod": "Range", "campfireRangeStyle": "Sine"})", false, true},
        {R"({"campfireMethod": "Both", "campfireIntesityStyle": "Sine", "campfireRangeStyle": "Sine"})", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // 160 frames hold two cycles of 73 and a remainder, so frames 1 to 87 have a partner one
        // cycle later.
        const auto seen = run(c.fields, 160);
        // Phases 5, 10, ... 360, then 0: the 73rd frame is at phase 0.
        auto value = [&](int frame) { return c.intensity ? seen[frame - 1].first : seen[frame - 1].second; };
        const float base = c.intensity ? 0.5f : 10, flicker = c.intensity ? 0.1f : 2;
        EXPECT_NEAR(value(1), base + flicker / 2 + std::sin(glm::radians(5.0f)) * flicker / 2, 1e-5);
        EXPECT_NEAR(value(18), base + flicker, 1e-5);  // phase 90
        EXPECT_NEAR(value(72), base + flicker / 2, 1e-5);  // phase 360
        EXPECT_NEAR(value(73), base + flicker / 2, 1e-5);  // phase 0
        for (int frame = 1; frame + 73 <= 160; ++frame) EXPECT_NEAR(value(frame + 73), value(frame), 1e-5) << frame;
        // Phase 0 against phase 5: sin(5 degrees) is about 0.087, which makes a difference of
        // 0.0044 for the intensity and 0.087 for the range.
        EXPECT_GT(std::abs(value(1 + 72) - value(1)), 1e-3) << "72 frames are not a whole cycle";
        // A property the method does not drive keeps its scene value to the last frame.
        if (!c.range) {
            EXPECT_EQ(seen.back().second, 7);
        }
        if (!c.intensity) {
            EXPECT_EQ(seen.back().first, 9);
        }
        engine.reset();
    }
}

// The tube has two exact intensities and nothing between them, so comparing floats for equality is
// right here.
TEST_F(FlickerTest, TheFluorescentTubeDropsToItsLowIntensityInAboutOneFrameInTwenty) {
    const auto seen = run(R"({"flickeringLightStyle": "Fluorescent"})", 4000);
    int low = 0;
    for (const auto& [intensity, range] : seen) {
        EXPECT_TRUE(intensity == 0.4f || intensity == 0.5f) << intensity;
        EXPECT_EQ(range, 7);
        if (intensity == 0.4f) ++low;
    }
    // 200 expected; the fixed seed makes the count the same on every run,
    // and a bound of about five standard deviations holds for any seed.
    EXPECT_GT(low, 130);
    // The count has a standard deviation of sqrt(4000 * 0.05 * 0.95), about 13.8; five of them on
    // either side of 200 give 131 to 269.
    EXPECT_LT(low, 270);
}

// A new engine starts its random sequence from the beginning, so the values agree bit for bit and
// need no tolerance.
TEST_F(FlickerTest, TheSameSeedGivesTheSameFlicker) {
    const auto first = run("{}", 50);
    engine.reset();
    const auto again = run("{}", 50);
    EXPECT_EQ(first, again);
}

// The component stays in place after the error and tries again in the next frame, hence one error
// for each of the three frames.
TEST_F(FlickerTest, WithoutALightEachFrameIsAMissingReference) {
    load("Flicker", R"({"name": "Fire", "components": [{"type": "flickeringLight"}]})");
    frames(3);
    EXPECT_EQ(engine->log.errors().size(), 3u);
}

}  // namespace
}  // namespace bookar::test_support
