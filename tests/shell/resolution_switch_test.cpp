// The resolution switches: the interface set chosen by screen width, the
// reference atlas and font that every widget of the scene draws from.
#include "shell/MenuResolutionSwitchController.h"
#include "shell/ResolutionSwitchController.h"
#include "shell/shell_components.h"

#include "platform/core/game_object.h"
#include "platform/services/image.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

#include "support/engine_fixture.h"
#include "support/gui_draw.h"

namespace bookar::test_support {
namespace {

// Checks that a switch redirects shared reference atlases and fonts instead of touching the
// widgets. SetUp writes small reference, SD and HD resources, and load() builds a scene on the
// references, sets the screen and editor flag, and runs one frame so that the switch acts. The
// tests then compare what a widget names (its atlas or font) with what drawn() and replacement()
// lead to. Two further tests need no such scene: one runs the built-in menu from the source tree,
// the other links atlases directly.
class ResolutionSwitchTest : public EngineTestWith<registerShellComponents> {
protected:
    void SetUp() override {
        for (const char* atlas : {"UI/Reference", "UI/MenuReference", "GUI/SD/Widgets", "GUI/HD/Widgets",
                                  "GUI/SD/Menu", "GUI/HD/Menu"})
            writeAtlas(atlas);
        // The fonts have equal contents, so the family name cannot tell which set was chosen.
        for (const char* font : {"UI/ReferenceFont", "GUI/SD/Text", "GUI/HD/Text"})
            content.write(std::string("resources/") + font + ".json", R"({"family": "Noto Sans", "size": 20})");
    }
    // Writes the description and its texture side by side. The texture is named by the last part
    // of the path alone: "GUI/SD/Widgets" gives "Widgets.png" inside GUI/SD, so only the folder
    // tells the SD texture from the HD one.
    void writeAtlas(const std::string& path) {
        const std::string stem = std::filesystem::path(path).filename().string();
        content.write("resources/" + path + ".json",
                      R"({"texture": ")" + stem + R"(.png", "pictures": [{"name": "play", "rect": [0, 0, 8, 4]}]})");
        writePng({stem, 8, 8, std::vector<uint8_t>(8 * 8 * 4, 255)}, content.path / ("resources/" + path + ".png"));
    }
    // Two sprites and a label on the reference atlas and font, and the switch.
    void load(int32_t width, const std::string& switchType, const std::string& fields, bool editor = false) {
        // The width label starts as "?", so a switch that did nothing can be told from one that
        // wrote a number. "Menu" draws from a second atlas to show whether a switch reaches
        // further than the reference it was given.
        writeScene("ui", R"([
            {"name": "Play", "components": [{"type": "Sprite", "fields": {"atlas": "UI/Reference", "spriteName": "play"}}]},
            {"name": "Buy", "components": [{"type": "Sprite", "fields": {"atlas": "UI/Reference", "spriteName": "play"}}]},
            {"name": "Menu", "components": [{"type": "Sprite", "fields": {"atlas": "UI/MenuReference", "spriteName": "play"}}]},
            {"id": "caption", "name": "Caption", "components": [{"type": "Label", "fields": {"text": "-", "font": "UI/ReferenceFont"}}]},
            {"id": "width", "name": "Width", "components": [{"type": "Label", "fields": {"text": "?"}}]},
            {"name": "Switch", "components": [{"type": ")" + switchType + R"(", "fields": {)" + fields + R"(}}]}])");
        // An engine that is already running is kept, so a second load in one test swaps only the
        // scene. A test that needs a clean start resets the engine first.
        if (!engine) start();
        engine->app.editor = editor;
        // The editor flag and the screen must be in place before the frame below, in which the
        // switch reads them.
        engine->app.screen = Screen{width, 600, 160};
        ASSERT_TRUE(engine->scenes.load("ui"));
        frames(1);
    }
    // The object and its component must be in the loaded scene, as the result is dereferenced
    // unchecked.
    const Sprite& sprite(const char* name) { return *engine->find(name)->getComponent<Sprite>(); }
    const Label& label(const char* name) { return *engine->find(name)->getComponent<Label>(); }
    // Both sets use the same names, which leaves the folder as the only difference. The list ends
    // without a comma so that a test can append further fields.
    static constexpr const char* widgetFields =
        R"("ReferenceAtlas": "UI/Reference", "SDAtlasName": "Widgets", "HDAtlasName": "Widgets",
           "ReferenceFont": "UI/ReferenceFont", "SDFontName": "Text", "HDFontName": "Text",
           "screenWidthLabel": {"object": "width"})";
};

// The border lies between 480 and 481. The widths 1136 and 1137 show that there is no further step
// there.
TEST_F(ResolutionSwitchTest, TheScreenWidthPicksTheSet) {
    struct Case {
        int32_t width;
        const char* folder;
    } cases[] = {{480, "GUI/SD/"}, {481, "GUI/HD/"}, {1136, "GUI/HD/"}, {1137, "GUI/HD/"}, {2048, "GUI/HD/"}};
    for (const Case& c : cases) {
        // A new engine for each width keeps a replacement made for the last one from passing as
        // this one's.
        engine.reset();
        load(c.width, "ResolutionSwitchController", widgetFields);
        const std::string folder = c.folder;
        const Atlas& drawn = sprite("Play").atlas->drawn();
        EXPECT_EQ(drawn.texture, content.path / ("resources/" + folder + "Widgets.png")) << c.width;
        // Compares the atlas pointers: since both sprites hold the same object, one replacement
        // reaches both.
        EXPECT_EQ(sprite("Play").atlas, sprite("Buy").atlas) << "widgets naming one atlas share it";
        ASSERT_TRUE(label("Caption").font->replacement()) << c.width;
        EXPECT_EQ(label("Caption").font->drawn().family, "Noto Sans");
        EXPECT_EQ(label("Width").text, std::to_string(c.width));
        EXPECT_EQ(sprite("Menu").atlas->replacement(), nullptr) << "another atlas stays as it is";
    }
}

TEST_F(ResolutionSwitchTest, TheEditorLeavesEverythingAsItIsUnlessAskedNotTo) {
    load(2048, "ResolutionSwitchController", widgetFields, true);
    EXPECT_EQ(sprite("Play").atlas->replacement(), nullptr);
    EXPECT_EQ(label("Caption").font->replacement(), nullptr);
    EXPECT_EQ(label("Width").text, "?");

    // Same engine, width and editor flag as before; only the added field differs, so it alone
    // accounts for the switch acting now.
    load(2048, "ResolutionSwitchController", std::string(widgetFields) + R"(, "disableInEditor": false)", true);
    EXPECT_NE(sprite("Play").atlas->replacement(), nullptr);
    EXPECT_EQ(label("Width").text, "2048");
}

// A width of 800 picks the HD set, so no SD names are given. "Absent" matches no resource, while
// "Widgets" does exist in GUI/HD but describes an atlas, which must not be accepted as a font.
TEST_F(ResolutionSwitchTest, AMissingSetDrawsTheReferencesOwnContents) {
    load(800, "ResolutionSwitchController",
         R"("ReferenceAtlas": "UI/Reference", "HDAtlasName": "Absent", "ReferenceFont": "UI/ReferenceFont",
            "HDFontName": "Widgets")");
    // Without a replacement drawn() returns the atlas itself, hence the comparison of addresses.
    EXPECT_EQ(&sprite("Play").atlas->drawn(), sprite("Play").atlas.get());
    EXPECT_EQ(label("Caption").font->replacement(), nullptr) << "an atlas is no font";
    EXPECT_NE(sprite("Play").picture(), nullptr);
    EXPECT_TRUE(engine->log.errors().empty());
}

// One switch handles two references, each with its own set names. No font fields are given, so the
// caption must keep its font.
TEST_F(ResolutionSwitchTest, TheMenuTwinSwitchesBothAtlases) {
    load(481, "MenuResolutionSwitchController",
         R"("ReferenceAtlas": "UI/Reference", "SDAtlasName": "Widgets", "HDAtlasName": "Widgets",
            "MenuReferenceAtlas": "UI/MenuReference", "SDMenuName": "Menu", "HDMenuName": "Menu")");
    EXPECT_EQ(sprite("Play").atlas->drawn().texture, content.path / "resources/GUI/HD/Widgets.png");
    EXPECT_EQ(sprite("Menu").atlas->drawn().texture, content.path / "resources/GUI/HD/Menu.png");
    EXPECT_EQ(label("Caption").font->replacement(), nullptr);
}

// The built-in menu: its buttons and backdrop draw from the screen's set, and
// the high-resolution set keeps every button at its own size.
TEST(MenuResolution, TheMenuDrawsFromTheSetOfItsScreen) {
    // The first pair spells out its type so that the second can be a plain brace list.
    for (auto [width, folder] : {std::pair{480, "GUI/SD/"}, {1280, "GUI/HD/"}}) {
        TempFolder data;
        // Reads the project's own content folder, so this test also depends on the menu scene and
        // its art. Only the data folder is temporary.
        auto engine = makeEngine(data.path, {.contentFolders = {std::filesystem::path(BOOKAR_SOURCE_DIR) / "content"}},
                                 {registerShellComponents});
        engine->app.screen = Screen{width, 720, 160};
        ASSERT_TRUE(engine->scenes.load("menu"));
        engine->frame();
        const std::filesystem::path resources = std::filesystem::path(BOOKAR_SOURCE_DIR) / "content/resources";
        for (const char* name : {"Play", "Backdrop"}) {
            const Sprite& sprite = *engine->find(name)->getComponent<Sprite>();
            // One side is made a std::string so that the text is compared, not the pointers.
            const std::string atlas = name == std::string("Play") ? "MenuAtlas.png" : "MenuBackdrop.png";
            EXPECT_EQ(sprite.atlas->drawn().texture, resources / folder / atlas) << width;
        }
        const Sprite& play = *engine->find("Play")->getComponent<Sprite>();
        ASSERT_NE(play.picture(), nullptr);
        // widgetSize() turns the drawn picture's pixels into widget units. The button's size must
        // match it at both widths, so a set with more pixels must make up for them with its pixel
        // size.
        EXPECT_EQ(play.size, play.atlas->widgetSize(*play.atlas->picture(play.spriteName))) << width;
        EXPECT_TRUE(engine->log.errors().empty());
    }
}

// Following replacements must come to an end, so a link that would close a loop is refused,
// whether through another atlas (b to a, once a leads to b) or to itself. The size check is 200 x
// 80 pixels times 0.5, which gives 100 x 40.
TEST(AtlasReplacement, AReplacementLeadingBackIsRefusedAndHalfSizePixelsKeepWidgetSizes) {
    auto a = std::make_shared<Atlas>();
    auto b = std::make_shared<Atlas>();
    b->pixelSize = 0.5f;
    b->pictures.push_back({"play", {0, 0, 200, 80}});
    // This link has to come first: it is what makes the next one a loop.
    EXPECT_TRUE(a->setReplacement(b));
    EXPECT_FALSE(b->setReplacement(a));
    EXPECT_FALSE(a->setReplacement(a));
    // The refused calls must leave the accepted link as it was.
    EXPECT_EQ(&a->drawn(), b.get());
    EXPECT_EQ(b->widgetSize(*b->picture("play")), Vec2(100, 40));
}

}  // namespace
}  // namespace bookar::test_support
