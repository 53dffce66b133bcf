// The device's runtime permissions and what follows them (the camera of the
// AR framework, the gallery), the alert theme and the random source.
#include "platform/ar/ar_source.h"
#include "platform/ar/tracked_image.h"
#include "platform/core/game_object.h"
#include "platform/services/dialogs.h"
#include "platform/services/gallery.h"
#include "platform/services/image.h"
#include "platform/services/random_source.h"
#include "platform/services/runtime_permissions.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

using State = RuntimePermissions::State;
using Answer = RuntimePermissions::Answer;

// The tests start the engine themselves, since some set files up first and one needs a new engine
// for every case.
class PermissionsTest : public EngineTest {
protected:
    RuntimePermissions& permissions() { return engine->system<RuntimePermissions>(); }
};

TEST_F(PermissionsTest, AnAnswerTakesEffectOnlyWithTheFrameAfterTheRequest) {
    struct Case {
        const char* name;
        // Without an answer set, a request is granted.
        std::optional<Answer> answer;  // none: nobody set one
        State after;
        // `allows` is wider than `granted`: a permission not yet asked for is allowed but not
        // granted, unless the answer waiting for it is Deny. So the denied case is refused even
        // before its request, and the unanswered one stays allowed throughout.
        bool allowedBefore, allowedAfter;
    };
    const Case cases[] = {
        {"granted by default", std::nullopt, State::Granted, true, true},
        {"granted", Answer::Grant, State::Granted, true, true},
        {"denied", Answer::Deny, State::Denied, false, false},
        {"left unanswered", Answer::None, State::NotAsked, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        if (c.answer) permissions().setAnswer(permission::camera, *c.answer);
        // Frames alone, without a request, must not apply the answer.
        frames(2);
        EXPECT_EQ(permissions().state(permission::camera), State::NotAsked) << "nothing is granted before it is asked";
        EXPECT_FALSE(permissions().granted(permission::camera));
        EXPECT_EQ(permissions().allows(permission::camera), c.allowedBefore);
        // The request is written to the device record at once, but the state changes only in the
        // next frame.
        permissions().request(permission::camera);
        EXPECT_EQ(permissions().state(permission::camera), State::NotAsked) << "the request returns at once";
        EXPECT_EQ(engine->deviceRecord.lines,
                  std::vector<std::string>{R"(permission request "android.permission.CAMERA")"});
        frames(1);
        EXPECT_EQ(permissions().state(permission::camera), c.after);
        EXPECT_EQ(permissions().granted(permission::camera), c.after == State::Granted);
        EXPECT_EQ(permissions().allows(permission::camera), c.allowedAfter);
        EXPECT_EQ(permissions().state(permission::storage), State::NotAsked) << "each permission on its own";
        engine.reset();
    }
}

TEST_F(PermissionsTest, WithoutStorageTheGallerySaveFailsWithTheReason) {
    start();
    // Two by two pixels at four bytes each make the 16 bytes.
    const Image page{"Page 1", 2, 2, std::vector<uint8_t>(16, 255)};
    // Sets the state directly, with no request and no frame in between.
    permissions().setState(permission::storage, State::Denied);
    EXPECT_FALSE(engine->gallery().save("Tarvolin", page));
    EXPECT_EQ(engine->deviceRecord.lines.back(),
              R"(gallery "Tarvolin" "Page 1" failed: the storage permission is denied)");
    // A refused save leaves nothing behind, not even the album's folder.
    EXPECT_FALSE(std::filesystem::exists(data.path / "Tarvolin"));
    permissions().setState(permission::storage, State::Granted);
    EXPECT_TRUE(engine->gallery().save("Tarvolin", page));
    EXPECT_TRUE(std::filesystem::exists(data.path / "Tarvolin" / "Page 1.png"));
}

TEST_F(PermissionsTest, WithoutTheCameraTheARFrameworkTracksNothingAndSaysWhyOnce) {
    content.write("resources/AR/pages.json", R"({"images": [{"name": "Page"}]})");
    writeScene("rig", R"([{"name": "Origin", "components": [{"type": "ARSessionOrigin"},
        {"type": "ARTrackedImageManager", "fields": {"referenceLibrary": "AR/pages"}}]}])");
    start();
    ASSERT_TRUE(engine->scenes.load("rig"));
    // The test makes no camera request itself; setting this answer is enough for the framework to
    // track nothing.
    permissions().setAnswer(permission::camera, Answer::Deny);
    // Reported only once. The page found at the end of the test comes from this same report, so
    // the source must keep it while the camera is denied.
    engine->system<ARSource>().report({"Page", TrackingState::Tracking, {0, 0, 0.4f}, identityRotation()});
    frames(5);
    // Looks the images up again on every call, because they appear while the engine runs.
    auto tracked = [&] { return engine->find("Origin")->getComponentsInChildren<ARTrackedImage>().size(); };
    EXPECT_EQ(tracked(), 0u);
    // The whole log is compared after five frames, so a reason repeated in each frame would fail.
    const std::vector<std::string> expected = {
        "scene loaded: rig", "AR: the camera permission is denied, so the camera shows nothing and no page is tracked"};
    std::vector<std::string> lines;
    for (const LogLine& line : engine->log.lines) lines.push_back(line.text);
    EXPECT_EQ(lines, expected);
    // Granted in the system settings later, the camera works from the next frame.
    permissions().setState(permission::camera, State::Granted);
    frames(1);
    EXPECT_EQ(tracked(), 1u);
}

TEST_F(PermissionsTest, AlertsCarryTheThemeOnceOneIsSet) {
    start();
    engine->dialogs().alert("A", "B", "C");
    // The same alert is shown before and after this call, so the theme is the only difference
    // between the two record lines.
    engine->dialogs().setAlertTheme(3);
    engine->dialogs().alert("A", "B", "C");
    EXPECT_EQ(engine->deviceRecord.lines, (std::vector<std::string>{R"(alert "A" "B" "C")", R"(alert "A" "B" "C" theme 3)"}));
}

TEST(RandomSource, DrawsWithinBothEndsAndRepeatsForTheSameSeed) {
    // `first` and `second` both keep the default seed and must give the same numbers; `reseeded`
    // is there to differ.
    RandomSource first, second, reseeded;
    reseeded.seed(7);
    bool differs = false;
    // Started at the opposite ends, so that the draws themselves set both.
    float low = 1, high = 0;
    for (int i = 0; i < 20000; ++i) {
        const float a = first.value();
        EXPECT_EQ(a, second.value());
        // Once a difference is found, the short circuit stops drawing from `reseeded`; one is
        // enough.
        differs = differs || a != reseeded.value();
        ASSERT_GE(a, 0.0f);
        ASSERT_LE(a, 1.0f);
        low = std::min(low, a);
        high = std::max(high, a);
        const float r = first.range(0.5f, 0.6f);
        ASSERT_GE(r, 0.5f);
        ASSERT_LE(r, 0.6f);
        // The result is not needed, but the draw is: without it `second` would fall out of step
        // with `first` and the next comparison would fail.
        second.range(0.5f, 0.6f);
    }
    EXPECT_TRUE(differs) << "another seed, other numbers";
    // Of 20000 even draws about 20 fall below 0.001 and as many above 0.999, so both ends should
    // be reached.
    EXPECT_LT(low, 0.001f);
    EXPECT_GT(high, 0.999f);
    // A range of no width gives its one value.
    EXPECT_EQ(first.range(2, 2), 2.0f);
}

}  // namespace
}  // namespace bookar::test_support
