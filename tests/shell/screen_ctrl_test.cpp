// ScreenCtrl: the density level, the GUI centre and matrix, the scaled
// rectangles, the scene's instance; and the loading indicator drawn through it.
#include "shell/LoadingIndicator.h"
#include "shell/ScreenCtrl.h"
#include "shell/shell_components.h"

#include "platform/core/game_object.h"
#include "platform/gui/gui.h"
#include "platform/services/image.h"

#include <gmock/gmock.h>

#include "support/engine_fixture.h"
#include "support/gui_draw.h"

namespace bookar::test_support {
namespace {

// Checks how the screen's size and density turn into a level, a scale, a centre and a GUI matrix,
// and what is drawn under that matrix. load() writes a scene with one ScreenCtrl, sets the screen,
// loads the scene and runs a frame, so the tests read values already worked out for that screen.
// Later changes to the screen or the settings are given another frame before they are checked. The
// indicator tests build on the same fixture, add a second object to the scene and read the last
// frame's draw list.
class ScreenCtrlTest : public EngineTestWith<registerShellComponents> {
protected:
    // `fields` goes inside the component's JSON, while `more` follows the first object and so must
    // begin with a comma. A failed ASSERT here leaves only this helper; the calling test runs on.
    void load(int32_t width, int32_t height, float dpi, const std::string& fields = "",
              const std::string& more = "") {
        writeScene("gui", R"([{"name": "Screen", "components": [{"type": "ScreenCtrl", "fields": {)" + fields +
                              "}}]}" + more + "]");
        // An engine that is already running is kept; a test that wants a fresh one resets it
        // first.
        if (!engine) start();
        engine->app.screen = Screen{width, height, dpi};
        ASSERT_TRUE(engine->scenes.load("gui"));
        frames(1);
        screen = engine->find("Screen")->getComponent<ScreenCtrl>();
    }
    ScreenCtrl* screen = nullptr;
};

// The limits are exclusive: 210 keeps level 0 and 210.5 gives level 1. A dpi of 0 or 1 leaves the
// level stored in the scene, whereas 1.5 is enough to replace a stored 1 with 0.
TEST_F(ScreenCtrlTest, TheDensityPicksTheLevelAboveEachThreshold) {
    struct Case {
        float dpi;
        const char* sceneLevel;
        int32_t level;
    } cases[] = {{160, "0", 0}, {210, "0", 0}, {210.5f, "0", 1}, {480, "0", 1},
                 {0, "1", 1},   {1, "1", 1},   {1.5f, "1", 0}};
    for (const Case& c : cases) {
        engine.reset();
        load(1280, 720, c.dpi, std::string(R"("currentLevel": )") + c.sceneLevel);
        EXPECT_EQ(screen->currentLevel, c.level) << c.dpi;
        EXPECT_EQ(screen->ScaleFactor(), c.level == 0 ? 1.0f : 2.0f);
        EXPECT_EQ(screen->ResourcePath(), c.level == 0 ? "100percent/" : "200percent/");
    }
    std::vector<std::string> lines;
    for (const LogLine& line : engine->log.lines) lines.push_back(line.text);
    EXPECT_THAT(lines, ::testing::Contains("ScreenCtrl: 1280x720 @ 1.5 dpi"));
}

// 1081 / 2 = 540.5 becomes 540 but 1083 / 2 = 541.5 becomes 542, and 723 / 2 = 361.5 becomes 362.
// The offset is added after rounding: 1083x721 ends at (545, 356).
TEST_F(ScreenCtrlTest, TheCentreRoundsHalvesToEven) {
    struct Case {
        int32_t width, height;
        float x, y;
    } cases[] = {{1081, 720, 540, 360}, {1083, 721, 542, 360}, {1280, 723, 640, 362}};
    for (const Case& c : cases) {
        engine.reset();
        load(c.width, c.height, 160, R"("matrixCenterOffset": [3, -4, 0])");
        EXPECT_EQ(screen->matrixCenter, Vec3(c.x + 3, c.y - 4, 0)) << c.width << "x" << c.height;
        EXPECT_EQ(screen->matrix[3], Vec4(c.x + 3, c.y - 4, 0, 1));
    }
}

TEST_F(ScreenCtrlTest, TheMatrixFollowsTheScreenAndItsOwnSettings) {
    load(1280, 720, 160);
    engine->app.screen = Screen{800, 600, 160};
    frames(1);
    EXPECT_EQ(screen->matrixCenter, Vec3(400, 300, 0));
    screen->matrixScale = Vec3(2, 2, 1);
    screen->matrixAngle = 90;
    frames(1);
    // The quarter turn takes (1, 0) to (0, 1), the scale makes it (0, 2) and the centre (400, 300)
    // moves it to (400, 302).
    const Vec4 unitX = screen->matrix * Vec4(1, 0, 0, 1);
    EXPECT_NEAR(unitX.x, 400, 1e-4);
    EXPECT_NEAR(unitX.y, 302, 1e-4) << "a quarter turn about the screen normal, doubled";

    screen->centerMatrixOnScreen = false;
    engine->app.screen = Screen{1000, 600, 160};
    frames(1);
    EXPECT_EQ(screen->matrixCenter, Vec3(400, 300, 0)) << "a centre left where it is";
}

TEST_F(ScreenCtrlTest, ScaledRectanglesLandWhereTheyAreMeantToUnderTheMatrix) {
    load(1081, 720, 300);  // level 1, scale 2; centre (540, 360)
    // Half of the width 33 counts as 16 before scaling, so x is -16 * 2 = -32 and not half of 66.
    EXPECT_EQ(screen->ScaledRectCenter(Rect{0, 0, 33, 20}), (Rect{-32, -20, 66, 40}));
    EXPECT_EQ(screen->ScaledRectCenter(10, 5, 32, 32), (Rect{-12, -22, 64, 64}));
    // From the right edge at 1081 - 540 = 541, x is 541 - (5 + 200) * 2 = 131; from the bottom
    // edge at 360, y is 360 - (5 + 40) * 2 = 270.
    EXPECT_EQ(screen->ScaledRectBottomRight(5, 5, 200, 40), (Rect{131, 270, 400, 80}));
    EXPECT_EQ(screen->ScaledRectTopLeft(10, 10, 56, 42), (Rect{-520, -340, 112, 84}));
    EXPECT_EQ(screen->FullScreenRect(), (Rect{-540, -360, 1081, 720}));
    // Under the matrix the top-left rectangle lands 20 pixels from the corner
    // and the full-screen one covers the screen.
    const Vec4 topLeft = screen->matrix * Vec4(-520, -340, 0, 1);
    EXPECT_EQ(Vec2(topLeft), Vec2(20, 20));
    const Vec4 bottomRight = screen->matrix * Vec4(-540 + 1081, -360 + 720, 0, 1);
    EXPECT_EQ(Vec2(bottomRight), Vec2(1081, 720));
}

TEST_F(ScreenCtrlTest, TheDebugLabelShowsTheScreen) {
    load(1280, 720, 210.5f, R"("showDebugInfo": true)");
    frames(1);
    const GuiDrawList& drawn = engine->system<Gui>().lastFrame();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, "1280x720px @ 210.50 dpi");
    // The bounds are in screen pixels at scale 2: x is 1280 - (5 + 200) * 2 = 870 and y is 720 -
    // (5 + 40) * 2 = 630.
    EXPECT_EQ(drawn[0].bounds(), (Rect{870, 630, 400, 80})) << "5 scaled pixels off the bottom right";
}

TEST_F(ScreenCtrlTest, TheInstanceIsFoundOnUseAndWarnsWhenThereIsNone) {
    writeScene("empty", R"([{"name": "Nothing", "components": []}])");
    load(1280, 720, 160);
    EXPECT_EQ(ScreenCtrl::instance(*engine), screen);
    ASSERT_TRUE(engine->scenes.load("empty"));
    frames(1);
    const std::string warning = "Could not locate an ScreenCtrl object. You have to have exactly one ScreenCtrl in the scene.";
    EXPECT_EQ(ScreenCtrl::instance(*engine), nullptr);
    EXPECT_EQ(ScreenCtrl::instance(*engine), nullptr);
    EXPECT_EQ(engine->log.errors(), (std::vector<std::string>{warning, warning})) << "each use that finds none";
    ASSERT_TRUE(engine->scenes.load("gui"));
    frames(1);
    // The reload made a new ScreenCtrl, so it is looked up afresh; `screen` still holds the
    // address from the first load.
    EXPECT_EQ(ScreenCtrl::instance(*engine), engine->find("Screen")->getComponent<ScreenCtrl>());
}

// The indicator's author-set image is 32 by 24; the density folders hold
// images of the same name, the 200 percent one twice as large.
class LoadingIndicatorTest : public ScreenCtrlTest {
protected:
    void SetUp() override {
        // The pictures take four bytes a pixel, so doubling both sides needs scale * scale times
        // as many: 3072 bytes at 32x24, 12288 at 64x48.
        for (auto [folder, scale] : {std::pair{"UI/", 1}, {"100percent/", 1}, {"200percent/", 2}}) {
            std::filesystem::create_directories(content.path / "resources" / folder);
            writePng({"spinner", 32 * scale, 24 * scale, std::vector<uint8_t>(32 * 24 * 4 * scale * scale, 128)},
                     content.path / "resources" / folder / "spinner.png");
        }
    }
    void loadIndicator(float dpi) {
        load(1280, 720, dpi, "",
             R"(, {"name": "Spinner", "components": [{"type": "LoadingIndicator",
                   "fields": {"loadingIndicatorTex": "UI/spinner", "speedFactor": 900}}]})");
        indicator = engine->find("Spinner")->getComponent<LoadingIndicator>();
    }
    const GuiDrawList& drawn() { return engine->system<Gui>().lastFrame(); }
    LoadingIndicator* indicator = nullptr;
};

TEST_F(LoadingIndicatorTest, TheDensityFolderGivesTheImageAndTheScale) {
    struct Case {
        float dpi;
        const char* image;
        Vec2 size;
    } cases[] = {{160, "100percent/spinner", {32, 24}}, {300, "200percent/spinner", {64, 48}}};
    for (const Case& c : cases) {
        engine.reset();
        loadIndicator(c.dpi);
        indicator->Show();
        frames(1);
        ASSERT_EQ(drawn().size(), 1u);
        EXPECT_EQ(drawn()[0].texture->path, c.image);
        EXPECT_EQ(drawn()[0].rect.width, c.size.x) << "twice the author-set image's size at level 1";
        EXPECT_EQ(drawn()[0].rect.height, c.size.y);
    }
}

TEST_F(LoadingIndicatorTest, ShowPutsTheCentreAtTheScaledOffsetFromTheCorner) {
    loadIndicator(300);
    struct Case {
        Vec2 pos, centre;
    } cases[] = {{{0, 0}, {0, 0}}, {{30, 40}, {60, 80}}, {{-5, 100}, {-10, 200}}};
    for (const Case& c : cases) {
        if (c.pos == Vec2(0, 0))
            indicator->Show();
        else
            indicator->Show(c.pos);
        // Several frames are checked because the image turns: a wrong pivot would shift the centre
        // from one frame to the next.
        for (int frame = 0; frame < 3; ++frame) {
            frames(1);
            ASSERT_EQ(drawn().size(), 1u);
            const Vec2 centre = centreOf(drawn()[0]);
            EXPECT_NEAR(centre.x, c.centre.x, 1e-3) << "it spins about its own centre";
            EXPECT_NEAR(centre.y, c.centre.y, 1e-3);
        }
    }
    // 900 degrees a second is 18 degrees in a 0.02 s frame. A corner of the 64x48 image lies 40
    // pixels from the centre, so it moves about 12.5 pixels, far above the limit of 1.
    const Vec2 before = drawn()[0].corners[0];
    frames(1);
    EXPECT_GT(glm::length(drawn()[0].corners[0] - before), 1.0f) << "900 degrees a second";

    indicator->Hide();
    frames(2);
    EXPECT_TRUE(drawn().empty());
    indicator->Show(Vec2(30, 40));
    frames(1);
    EXPECT_EQ(drawn().size(), 1u);
}

TEST_F(LoadingIndicatorTest, WithoutAScreenCtrlNothingIsDrawn) {
    writeScene("alone", R"([{"name": "Spinner", "components": [{"type": "LoadingIndicator",
                   "fields": {"loadingIndicatorTex": "UI/spinner", "on": true}}]}])");
    start();
    ASSERT_TRUE(engine->scenes.load("alone"));
    frames(2);
    EXPECT_TRUE(drawn().empty());
    EXPECT_FALSE(engine->log.errors().empty());
    // rfind with position 0 matches only at the start of the text.
    EXPECT_EQ(engine->log.errors().front().rfind("Could not locate an ScreenCtrl object.", 0), 0u);
}

}  // namespace
}  // namespace bookar::test_support
