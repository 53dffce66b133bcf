// The UI toolkit's position tweens, sprites and picture atlases, stepped
// with the exact clock of 0.02 s per frame.
#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/services/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/tween_position.h"

#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

// A widget that slides from x 0 to x 100 in one second: 2 per frame.
class TweenTest : public EngineTest {
protected:
    // The tween starts disabled, so neither the load nor the first frame moves it and each test
    // begins at x 0. One second is 50 frames of 0.02 s, hence 100 / 50 = 2 per frame.
    void SetUp() override {
        writeScene("ui", R"([{"name": "Widget", "components": [
            {"type": "TweenPosition", "enabled": false, "fields": {"from": [0, 0, 0], "to": [100, 0, 0], "duration": 1}}]}])");
        start();
        ASSERT_TRUE(engine->scenes.load("ui"));
        frames(1);
        tween = engine->find("Widget")->getComponent<TweenPosition>();
    }
    float x() const { return tween->transform().localPosition.x; }
    // The x after each of `count` frames.
    std::vector<float> track(int count) {
        std::vector<float> xs;
        for (int i = 0; i < count; ++i) {
            frames(1);
            // Rounded to three decimals so that whole lists can be compared with ==; small float
            // errors from adding up time would break that otherwise.
            xs.push_back(std::round(x() * 1000) / 1000);
        }
        return xs;
    }
    TweenPosition* tween = nullptr;
};

// A delay of 0.06 s takes three frames, which show 0, and the fourth frame makes the first step to
// 2.
TEST_F(TweenTest, PlayingWaitsItsDelayThenMovesOverTheDurationAndStops) {
    tween->delay = 0.06f;
    tween->playForward();
    EXPECT_TRUE(tween->enabled());
    EXPECT_EQ(track(5), (std::vector<float>{0, 0, 0, 2, 4}));
    // With the five frames tracked above this makes 53: three of delay and exactly the 50 that the
    // move takes.
    frames(48);
    EXPECT_FLOAT_EQ(x(), 100);
    EXPECT_FALSE(tween->enabled()) << "an arrived tween disables itself";
    frames(5);
    EXPECT_FLOAT_EQ(x(), 100);

    // Backwards waits the delay again, each time it begins to play.
    tween->delay = 0.04f;
    tween->playReverse();
    // 0.04 s is two frames of waiting at 100 before the first step down.
    EXPECT_EQ(track(4), (std::vector<float>{100, 100, 98, 96}));
}

// The way back starts at the current x, not at the far end, and takes only as long as the distance
// left: one frame of delay at 20, then ten steps of 2. The twelfth value shows that it stays at 0.
TEST_F(TweenTest, ReversingMidwayHeadsBackFromWhereItIs) {
    tween->playForward();
    frames(10);
    ASSERT_FLOAT_EQ(x(), 20);
    tween->delay = 0.02f;
    tween->playReverse();
    EXPECT_EQ(track(12), (std::vector<float>{20, 18, 16, 14, 12, 10, 8, 6, 4, 2, 0, 0}));
    EXPECT_FALSE(tween->enabled());
    // The direction outlives the arrival, and a later plain enabling goes by it.
    EXPECT_FALSE(tween->headsForward());
}

// Switching a tween off and on again keeps its place and direction, but the delay is waited once
// more.
TEST_F(TweenTest, EnablingWithoutPlayingRunsOnInTheLastDirection) {
    tween->playForward();
    frames(10);
    tween->setEnabled(false);
    frames(5);
    EXPECT_FLOAT_EQ(x(), 20) << "a disabled tween stays where it is";

    tween->delay = 0.04f;
    tween->setEnabled(true);
    // Waiting begins with the enabling itself, before any frame has run.
    EXPECT_TRUE(tween->waiting());
    EXPECT_EQ(track(4), (std::vector<float>{20, 20, 22, 24}));

    // Last played backwards and already home: enabling moves nothing.
    tween->playReverse();
    // From 24 the way home takes two frames of delay and twelve steps, so 20 frames are more than
    // enough.
    frames(20);
    ASSERT_FLOAT_EQ(x(), 0);
    ASSERT_FALSE(tween->enabled());
    tween->setEnabled(true);
    // The delay is still 0.04 s, so three frames cover its two waiting frames and one more, by
    // which the tween must have switched itself off again.
    EXPECT_EQ(track(3), (std::vector<float>{0, 0, 0}));
    EXPECT_FALSE(tween->enabled());
}

// Time spent inactive does not count: ten frames would have brought the widget to 20, yet its
// first active frame shows 2.
TEST_F(TweenTest, ATweenOnAnInactiveObjectWaitsUntilItIsActive) {
    tween->gameObject().setActive(false);
    tween->playForward();
    frames(10);
    EXPECT_FLOAT_EQ(x(), 0);
    tween->gameObject().setActive(true);
    EXPECT_EQ(track(2), (std::vector<float>{2, 4}));
}

// A 64 x 32 texture with two pictures.
class SpriteTest : public EngineTest {
protected:
    // Writes only the texture and leaves the engine unstarted, as each test must first put its own
    // atlas and scene on disk. The 64 * 32 * 4 bytes give four per pixel; their value does not
    // matter, since only sizes are checked.
    void SetUp() override {
        std::filesystem::create_directories(content.path / "resources/UI");
        writePng({"sheet", 64, 32, std::vector<uint8_t>(64 * 32 * 4, 200)}, content.path / "resources/UI/sheet.png");
    }
    // Scenes refer to this file as "UI/test", without the resources folder or the extension. The
    // atlas in turn names its texture relative to its own folder.
    void writeAtlas(const std::string& json) { content.write("resources/UI/test.json", json); }
    // The text is pasted in as it stands, so it must be a complete JSON object with its braces.
    void writeSpriteScene(const std::string& fields) {
        writeScene("ui", R"([{"name": "Icon", "components": [{"type": "Sprite", "fields": )" + fields + "}]}]");
    }
};

// The rect of "small" ends at 40 + 24 = 64 and 20 + 12 = 32, exactly on the texture's edges, which
// is still inside.
TEST_F(SpriteTest, PixelPerfectTakesThePicturesNativeSize) {
    writeAtlas(R"({"texture": "sheet.png", "pictures": [
        {"name": "wide", "rect": [0, 0, 64, 10]}, {"name": "small", "rect": [40, 20, 24, 12]}]})");
    writeSpriteScene(R"({"atlas": "UI/test", "spriteName": "wide", "size": [5, 5]})");
    start();
    ASSERT_TRUE(engine->scenes.load("ui"));
    frames(1);
    Sprite& sprite = *engine->find("Icon")->getComponent<Sprite>();
    EXPECT_EQ(sprite.size, Vec2(5, 5)) << "the size stays until made pixel-perfect";
    sprite.makePixelPerfect();
    EXPECT_EQ(sprite.size, Vec2(64, 10));
    sprite.spriteName = "small";
    sprite.makePixelPerfect();
    EXPECT_EQ(sprite.size, Vec2(24, 12));
    EXPECT_TRUE(engine->log.errors().empty());

    // An unknown picture leaves the last good size alone and logs one error that names the object,
    // the atlas and the picture.
    sprite.spriteName = "missing";
    sprite.makePixelPerfect();
    EXPECT_EQ(sprite.size, Vec2(24, 12));
    EXPECT_EQ(engine->log.errors(),
              std::vector<std::string>{"sprite on \"Icon\": the atlas test has no picture \"missing\""});
}

TEST_F(SpriteTest, ABoxColliderBesideTheSpriteTakesItsNewSizeSoThatTouchesLandWhereItIsDrawn) {
    writeAtlas(R"({"texture": "sheet.png", "pictures": [{"name": "wide", "rect": [0, 0, 64, 10]}]})");
    writeScene("ui", R"([{"name": "Icon", "components": [
        {"type": "Sprite", "fields": {"atlas": "UI/test", "spriteName": "wide", "size": [5, 5]}},
        {"type": "BoxCollider", "fields": {"size": [5, 5, 2]}}]}])");
    start();
    ASSERT_TRUE(engine->scenes.load("ui"));
    frames(1);
    GameObject& icon = *engine->find("Icon");
    icon.getComponent<Sprite>()->makePixelPerfect();
    // Only width and height come from the picture; the collider's z of 2 is its own.
    EXPECT_EQ(icon.getComponent<BoxCollider>()->size.value, Vec3(64, 10, 2)) << "its depth kept";
}

// One fault in the atlas must fail the whole load with exactly one error, rather than leave a
// scene with a broken sprite.
TEST_F(SpriteTest, AFaultyAtlasStopsTheSceneLoadAndSaysWhatIsWrong) {
    struct Case {
        const char* atlas;
        const char* problem;
    };
    // The rect that reaches outside starts at 40 and is 30 wide, which makes 70 against a texture
    // width of 64. Only fragments of the messages are given, so the rest of their wording may
    // change freely.
    const Case cases[] = {
        {R"({"texture": "none.png", "pictures": []})", "texture "},
        {R"({"texture": "sheet.png", "pictures": [{"name": "a", "rect": [40, 0, 30, 10]}]})",
         "picture \"a\" reaches outside the 64x32 texture"},
        {R"({"texture": "sheet.png", "pictures": [{"name": "a", "rect": [0, 0, 1, 1]}, {"name": "a", "rect": [0, 0, 2, 2]}]})",
         "picture \"a\" is given twice"},
        {R"({"texture": "sheet.png", "pictures": [{"name": "a", "rect": [0, 0, 1]}]})", "\"rect\" must be [x, y, width, height]"},
        {R"({"texture": "sheet.png", "pictures": [{"name": "a", "rect": [0, -1, 1, 1]}]})", "a number of pixels from 0"},
        {R"({"texture": "sheet.png")", "not valid JSON"},
        {R"({"pictures": []})", "\"texture\" must name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.atlas);
        // The same file is overwritten for each case, so it has to be written before the engine
        // starts and loads the scene.
        writeAtlas(c.atlas);
        writeSpriteScene(R"({"atlas": "UI/test", "spriteName": "a"})");
        start();
        EXPECT_FALSE(engine->scenes.load("ui"));
        std::vector<std::string> errors = engine->log.errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("atlas "), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.problem), std::string::npos) << errors[0];
    }
}

}  // namespace
}  // namespace bookar::test_support
