// The app's own menu: its scene, atlas and text resources, and the main job
// from the boot scene to the menu and on to the AR scene with a press of play.
#include <set>

#include "host/app_components.h"
#include "host/run_command.h"
#include "host/timeline.h"
#include "platform/core/content.h"
#include "platform/core/world.h"
#include "platform/services/settings.h"
#include "platform/ui/button.h"
#include "shell/languageSelector.h"
#include "shell/velmoraloader.h"
#include "shell/websiteSelection.h"

#include "shell/menu_texts_fixture.h"

namespace bookar::test_support {
namespace {

// Turns UTF-8 into code points, reading a lead byte and then its continuation bytes. One malformed
// sequence discards everything and gives an empty vector, which the caller takes as "not UTF-8".
// An empty text gives the same result, so the caller must rule that out first.
std::vector<char32_t> codePoints(const std::string& utf8) {
    std::vector<char32_t> points;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char lead = static_cast<unsigned char>(utf8[i]);
        // The high bits of the lead byte give the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx
        // is 3 and 11110xxx is 4. Anything else, such as a continuation byte standing where a lead
        // should be, gives 0 and is rejected below.
        int length = lead < 0x80 ? 1 : lead >> 5 == 6 ? 2 : lead >> 4 == 14 ? 3 : lead >> 3 == 30 ? 4 : 0;
        // The size check also keeps the reads of utf8[i + k] below inside the string when the last
        // sequence is cut short.
        if (length == 0 || i + length > utf8.size()) return {};  // not UTF-8
        // The mask strips the length bits from the lead, and each further byte adds six bits. For
        // "확", the bytes ED 99 95, the length is 3 and the mask 0x0F, so the point goes from 0xD
        // to 0x359 to 0xD655.
        char32_t point = length == 1 ? lead : lead & (0xff >> (length + 1));
        for (int k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(utf8[i + k]);
            if (next >> 6 != 2) return {};
            point = point << 6 | (next & 0x3f);
        }
        points.push_back(point);
        i += static_cast<size_t>(length);
    }
    return points;
}

TEST(MenuContent, TheTextResourcesAreWholeTextsInTheirOwnScript) {
    const ContentIndex builtIn({builtInContent()});
    struct Script {
        const char* folder;
        char32_t first, last;
    };
    // For Japanese the range is kana, since its kanji share the ideograph block with Chinese and
    // would not tell the two apart. A folder not listed here gets only the whitespace and UTF-8
    // checks.
    const Script scripts[] = {{"KR/", 0xAC00, 0xD7A3}, {"JP/", 0x3040, 0x30FF}, {"TH/", 0x0E00, 0x0E7F},
                              {"TW/", 0x4E00, 0x9FFF}, {"CN/", 0x4E00, 0x9FFF}};
    for (const std::string& path : textResources) {
        SCOPED_TRACE(path);
        std::optional<std::string> text = builtIn.text(path);
        ASSERT_TRUE(text.has_value());
        // Has to stop the test, because front() and back() below are undefined on an empty string.
        ASSERT_FALSE(text->empty());
        // Shown as they stand, so no stray line break or space at either end.
        EXPECT_EQ(std::string(" \t\r\n").find(text->front()), std::string::npos);
        EXPECT_EQ(std::string(" \t\r\n").find(text->back()), std::string::npos);
        std::vector<char32_t> points = codePoints(*text);
        ASSERT_FALSE(points.empty()) << "not UTF-8";
        for (const Script& script : scripts) {
            if (!path.starts_with(script.folder)) continue;
            // One character of the script is enough, so a text may mix in Latin letters, digits or
            // punctuation.
            EXPECT_TRUE(std::any_of(points.begin(), points.end(),
                                    [&](char32_t p) { return p >= script.first && p <= script.last; }));
        }
    }
    // The two Chinese scripts are written apart.
    for (const char* text : {"pagesaved", "samplepage", "ok", "error", "interneterror", "dismiss"})
        EXPECT_NE(builtIn.text(std::string("TW/") + text + "tw"), builtIn.text(std::string("CN/") + text + "cn")) << text;
}

TEST(MenuContent, TheAtlasHoldsTheHundredButtonPictures) {
    const ContentIndex builtIn({builtInContent()});
    std::optional<std::filesystem::path> file = builtIn.resource("Menu/MenuAtlas");
    ASSERT_TRUE(file.has_value());
    Atlas atlas = Atlas::load(*file);
    // The expected names are each button word joined to each language suffix. Comparing whole sets
    // reports a picture that is missing as well as one that nobody asked for.
    std::set<std::string> expected, present;
    for (const std::string& word : buttonWords)
        for (const std::string& suffix : languageSuffixes) expected.insert(word + suffix);
    for (const AtlasPicture& picture : atlas.pictures) present.insert(picture.name);
    EXPECT_EQ(present, expected);
    // A set drops repeats, so a name listed twice in the atlas would pass the comparison above;
    // the count catches it.
    EXPECT_EQ(atlas.pictures.size(), 100u);
}

class MenuSceneTest : public EngineTestWith<registerAppComponents> {
protected:
    // The built-in content with an AR scene of this test's own.
    void SetUp() override { writeScene("ARScene", R"([{"name": "AR", "components": [{"type": "Probe"}]}])"); }
    // Each test calls this itself, before it touches the engine, because the system language is
    // fixed at the start. SetUp has written the AR scene by then.
    Engine& startApp(const std::string& language = "English") {
        return start({.contentFolders = {builtInContent(), content.path}, .systemLanguage = language});
    }
};

// Inside a 1280 x 720 screen around the canvas's centre.
bool onScreen(Vec3 position) { return std::abs(position.x) < 640 && std::abs(position.y) < 360; }

TEST_F(MenuSceneTest, TheOpeningLayoutShowsOnlyTheMainButtonsAndEveryButtonReachesTheController) {
    startApp();
    ASSERT_TRUE(engine->scenes.load("menu"));
    frames(1);
    EXPECT_TRUE(engine->log.errors().empty()) << ::testing::PrintToString(engine->log.errors());
    velmoraloader& menu = *engine->world.findObjectOfType<velmoraloader>();
    struct Widget {
        Ref<TweenPosition> velmoraloader::*tween;
        bool startsOnScreen;
    };
    // Pointers to members let one loop check the seven tweens alike: each is at rest at its `from`
    // position, and `from` and `to` lie on opposite sides of the screen's edge.
    const Widget widgets[] = {{&velmoraloader::playButtonTween, true}, {&velmoraloader::howToButtonTween, true},
                              {&velmoraloader::getButtonTween, true},  {&velmoraloader::buyButtonTween, false},
                              {&velmoraloader::testButtonTween, false}, {&velmoraloader::backButtonTween, false},
                              {&velmoraloader::instructionTween, false}};
    for (const Widget& widget : widgets) {
        TweenPosition& tween = *(menu.*widget.tween);
        SCOPED_TRACE(tween.gameObject().name);
        EXPECT_FALSE(tween.enabled());
        EXPECT_EQ(tween.transform().localPosition, tween.from);
        EXPECT_EQ(onScreen(tween.from), widget.startsOnScreen);
        EXPECT_EQ(onScreen(tween.to), !widget.startsOnScreen) << "played forwards, each changes sides";
    }

    // A multiset keeps repeats, so a second button wired to the same handler fails the comparison,
    // as does a button with no counterpart in the list.
    std::multiset<std::string> handlers;
    engine->world.forEachObject([&](GameObject& object) {
        if (Button* button = object.getComponent<Button>()) {
            EXPECT_NE(button->target->getComponent<velmoraloader>(), nullptr) << object.name;
            EXPECT_TRUE(menu.type().handlers.count(button->handler)) << button->handler;
            handlers.insert(button->handler);
        }
    });
    EXPECT_EQ(handlers, (std::multiset<std::string>{"OnBack", "OnBuy", "OnGet", "OnHow", "OnPlay", "OnTry"}));
    EXPECT_EQ(menu.sceneToLoad, "ARScene");
    std::vector<std::string> pages;
    for (const Image& page : menu.markerFiles) pages.push_back(page.name);
    EXPECT_EQ(pages, (std::vector<std::string>{"SolarSystem", "Earth", "Mars", "Jupiter", "Europa", "Probe", "Car"}))
        << "one sample page per page of the AR library";
}

TEST_F(MenuSceneTest, TheMenuSpeaksTheSystemLanguageAndPicksTheShopByCountry) {
    startApp("Korean");
    // Set before the scene loads, so the country is already there when the menu's components first
    // run.
    engine->settings.setString("CountryCode", "KR");
    ASSERT_TRUE(engine->scenes.load("menu"));
    frames(1);
    auto& texts = *engine->world.findObjectOfType<languageSelector>();
    EXPECT_EQ(texts.OK, "확인");
    EXPECT_EQ(texts.error, "오류!");
    // A second copy of the atlas gives the true size of each picture. A sprite that changed its
    // picture but kept the size of another language's would fail here.
    Atlas atlas = Atlas::load(*ContentIndex({builtInContent()}).resource("Menu/MenuAtlas"));
    for (const Ref<Sprite>* sprite : {&texts.play, &texts.howTo, &texts.getTheBook, &texts.tryTheApp, &texts.buyTheBook}) {
        EXPECT_TRUE((*sprite)->spriteName.ends_with("Kor")) << (*sprite)->spriteName;
        EXPECT_EQ((*sprite)->size, atlas.picture((*sprite)->spriteName)->size());
    }
    auto& shop = *engine->world.findObjectOfType<websiteSelection>();
    ASSERT_TRUE(shop.site.has_value());
    EXPECT_EQ(*shop.site, shop.KoreanSite);
    // Two regions sharing an address collapse into one entry, and a site without an https address
    // is left out, so either brings the count below 23.
    std::set<std::string> addresses;
    for (const std::string* site : {&shop.UnitedKingdomSite, &shop.CzechSite, &shop.DanishSite, &shop.GermanSite,
                                    &shop.AustralianSite, &shop.LatinAmericanSite, &shop.MexicanSite, &shop.FinnishSite,
                                    &shop.FrenchSite, &shop.HungarianSite, &shop.ItalianSite, &shop.JapaneseSite,
                                    &shop.KoreanSite, &shop.MalaySite, &shop.DutchSite, &shop.PolishSlovacSite,
                                    &shop.ThaiSite, &shop.TurkishSite, &shop.CanadianSite, &shop.TaiwanSite,
                                    &shop.NorwaySite, &shop.BrazilSite, &shop.GreekSite})
        if (site->starts_with("https://")) addresses.insert(*site);
    EXPECT_EQ(addresses.size(), 23u) << "a page of its own for every region";
}

TEST_F(MenuSceneTest, TheMainJobReachesTheMenuAndAScriptedPressOfPlayOpensTheARScene) {
    startApp();
    ASSERT_TRUE(engine->scenes.load("boot"));
    // The press further down needs the menu's button, so the test stops here if the boot scene
    // never leads to the menu.
    ASSERT_TRUE(runUntilActive("menu", 3000));
    content.write("input.json", R"([{"frame": 0, "press": "Play"}])");
    Timeline timeline = Timeline::load(content.path / "input.json");
    // The timeline's frame number is passed by hand, so its frame 0 means now, however many frames
    // the boot scene took.
    timeline.apply(0, *engine);
    // Both sides of the switch are pinned: the menu is still active after 75 frames, and the 76th
    // brings the AR scene. A change to the wait after a press, in either direction, fails one of
    // the two checks.
    frames(75);
    EXPECT_EQ(engine->scenes.activeName(), "menu");
    frames(1);
    EXPECT_EQ(engine->scenes.activeName(), "ARScene");
    EXPECT_EQ(loadedScenes(engine->log).back(), "ARScene");
    EXPECT_TRUE(engine->log.errors().empty()) << ::testing::PrintToString(engine->log.errors());
}

}  // namespace
}  // namespace bookar::test_support
