// The country screen: its GUI while the country is detected, the result or
// the status text, manual code entry through a tap on the flag area and the
// on-screen keyboard; over a real geolocation service on loopback.
#include <atomic>

#include <gmock/gmock.h>

#include "country/DisplayCountry.h"
#include "country/country_components.h"
#include "platform/core/game_object.h"
#include "platform/gui/gui.h"
#include "platform/services/image.h"
#include "platform/services/web_request.h"
#include "server/geolocation/geolocation_service.h"
#include "shell/LoadingIndicator.h"
#include "shell/shell_components.h"
#include "support/engine_fixture.h"
#include "support/gui_draw.h"

namespace bookar::test_support {
namespace {

// Runs the complete screen, with the components of both the country and the shell registered.
// Tests act through touches, typed text and keys, step the engine, and then read what the GUI drew
// in the last frame.
class CountryScreenTest : public EngineTestWith<registerCountryComponents, registerShellComponents> {
protected:
    void SetUp() override {
        service = std::make_unique<geolocation::Service>(
            geolocation::Table{.byAddress = {}, .fallback = geolocation::Place{"GB", 51.5074, -0.1278}});
        service->onAnswer = [this](const std::string&, int) { ++answered; };
        service->start(0);
        writeScene("next", R"([{"name": "Next", "components": []}])");
        // The scene names the spinner in UI, but the screen draws the one in 100percent, so both
        // folders need the file. The vignette exists in UI alone and is drawn from there.
        for (const char* folder : {"UI", "100percent"}) {
            std::filesystem::create_directories(content.path / "resources" / folder);
            writePng({"spinner", 16, 16, std::vector<uint8_t>(16 * 16 * 4, 90)},
                     content.path / "resources" / folder / "spinner.png");
        }
        writePng({"vignette", 4, 4, std::vector<uint8_t>(4 * 4 * 4, 0)}, content.path / "resources/UI/vignette.png");
        content.write("resources/UI/Label.json", R"({"fontSize": 12})");
        // Both style objects in the scene name UI/Label, yet the screen draws with these two,
        // whose file names match the names of the objects.
        content.write("resources/100percent/LabelStyle.json", R"({"fontSize": 20, "textColor": [1, 1, 1]})");
        content.write("resources/100percent/FieldStyle.json", R"({"fontSize": 24, "alignment": "MiddleCenter"})");
    }
    void TearDown() override { engine.reset(); }

    void startScreen(const std::string& host) {
        // The detection has no autoStart field, so it is the screen that sets it going.
        writeScene("country", R"([
            {"name": "Screen", "components": [{"type": "ScreenCtrl"}]},
            {"id": "detector", "name": "Country", "components": [
                {"type": "CountryData"},
                {"type": "CountryDetection", "fields": {"sceneToLoad": "next", "geolocationHost": ")" + host + R"(",
                    "countryData": {"object": "detector", "component": "CountryData"}}}]},
            {"id": "label", "name": "LabelStyle", "components": [{"type": "SingleGUIStyle", "fields": {"style": "UI/Label"}}]},
            {"id": "field", "name": "FieldStyle", "components": [{"type": "SingleGUIStyle", "fields": {"style": "UI/Label"}}]},
            {"name": "Display", "components": [{"type": "DisplayCountry", "fields": {
                "countryDetection": {"object": "detector"}, "labelStyle": {"object": "label"},
                "inputfieldStyle": {"object": "field"}, "loadingIndicator": {"object": "spinner"},
                "vignette": "UI/vignette"}}]},
            {"id": "spinner", "name": "Spinner", "components": [
                {"type": "LoadingIndicator", "fields": {"loadingIndicatorTex": "UI/spinner"}}]}])");
        start();
        // Set before the scene loads, because the rectangles the tests expect are measured on a
        // screen of 1280 by 720.
        engine->app.screen = Screen{1280, 720, 160};
        ASSERT_TRUE(engine->scenes.load("country"));
        step();
    }
    void step() {
        engine->frame();
        engine->web.settle(5);
    }
    // Stops at the frame in which detection is done. After a success the scene stays for one more
    // second, and that is the time a test has to tap the flag area.
    bool runUntilDone(int limit = 500) {
        for (int i = 0; i < limit && !detection().done; ++i) step();
        return detection().done;
    }
    // The object is not checked, so this may be called only while the country scene is active.
    CountryDetection& detection() { return *engine->find("Country")->getComponent<CountryDetection>(); }
    LoadingIndicator& indicator() { return *engine->find("Spinner")->getComponent<LoadingIndicator>(); }
    const GuiDrawList& drawn() { return engine->system<Gui>().lastFrame(); }
    Gui& gui() { return engine->system<Gui>(); }
    // A tap on the flag area, (10, 10) to (66, 52) on screen; touches count
    // from the bottom of the 720-pixel-high screen.
    void tapFlagArea() {
        // The y of 720 - 30 is 690 from the bottom, or 30 from the top, which puts the touch at
        // (30, 30) inside the area. Beginning and end need a frame each for the GUI to see a press
        // and then a release.
        engine->input.setTouches({Touch{0, TouchPhase::Began, {30, 720 - 30}, {0, 0}}});
        step();
        engine->input.setTouches({Touch{0, TouchPhase::Ended, {30, 720 - 30}, {0, 0}}});
        step();
    }
    // Finds an item by its exact text, or returns nullptr. The pointer leads into the last frame's
    // list, so it is read before the next step().
    const GuiDrawItem* drawnText(const std::string& text) {
        for (const GuiDrawItem& item : drawn().items())
            if (item.kind != GuiDrawKind::Texture && item.text == text) return &item;
        return nullptr;
    }
    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        for (const LogLine& line : engine->log.lines) lines.push_back(line.text);
        return lines;
    }

    std::unique_ptr<geolocation::Service> service;
    std::atomic<int> answered = 0;
};

TEST_F(CountryScreenTest, TheIndicatorSpinsOverTheFlagAreaUntilTheResultShows) {
    startScreen(service->url());
    ASSERT_FALSE(detection().done);
    EXPECT_TRUE(indicator().on);
    // Exactly two items, in drawing order: the vignette first, then the spinner on top of it. No
    // result text is there yet.
    ASSERT_EQ(drawn().size(), 2u);
    EXPECT_EQ(drawn()[0].texture->path, "UI/vignette");
    EXPECT_EQ(drawn()[0].bounds(), (Rect{0, 0, 1280, 720})) << "the vignette covers the screen";
    EXPECT_EQ(drawn()[1].texture->path, "100percent/spinner");
    // The area runs from 10 to 66 across and from 10 to 52 down, so its centre is (38, 31).
    EXPECT_NEAR(centreOf(drawn()[1]).x, 38, 1e-4) << "the flag area's centre";
    EXPECT_NEAR(centreOf(drawn()[1]).y, 31, 1e-4);

    ASSERT_TRUE(runUntilDone());
    // The result is looked for one frame after detection is done, when the indicator is off as
    // well.
    step();
    EXPECT_FALSE(indicator().on);
    const GuiDrawItem* result = drawnText("United Kingdom, Europe");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->bounds(), (Rect{71, 10, 400, 42})) << "the text area beside the flag area";
    ASSERT_NE(result->style, nullptr);
    EXPECT_EQ(result->style->path, "100percent/LabelStyle") << "the density's version of the style";
}

TEST_F(CountryScreenTest, AFailedDetectionShowsItsStatusInTheTextArea) {
    // Nothing is expected to listen on port 1, so the request fails without a wait.
    startScreen("http://127.0.0.1:1");
    ASSERT_TRUE(runUntilDone());
    // Read without another step, because a failure leaves the scene in the very next frame.
    const GuiDrawItem* status = drawnText("Could not determine Location");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->bounds(), (Rect{71, 10, 400, 42}));
    EXPECT_EQ(drawnText("Unknown, Unknown"), nullptr) << "not the table's name for no country";
    step();
    EXPECT_EQ(engine->scenes.activeName(), "next");
}

TEST_F(CountryScreenTest, ATypedCodeRestartsTheDetectionWithIt) {
    // The first detection always asks the service, which makes one answer. A typed code of two
    // letters is looked up in the table and adds none, in small letters too; "fra" is cut to its
    // first two. The single letter "f" is no code, so the service is asked again and the count is
    // 2.
    struct Case {
        const char* typed;
        const char* locatedLine;
        int answers;  // geolocation answers in all
    } cases[] = {
        {"fr", "CountryDetection.Locate: Located! - FR, France, Europe", 1},
        {"f", "CountryDetection.Locate: Located! - GB, United Kingdom, Europe", 2},
        {"fra", "CountryDetection.Locate: Located! - FR, France, Europe", 1},
        {"uk", "CountryDetection.Locate: Located! - GB, United Kingdom, Europe", 1},
    };
    for (const Case& c : cases) {
        // The count is per case, as each case starts an engine of its own.
        answered = 0;
        startScreen(service->url());
        ASSERT_TRUE(runUntilDone());
        tapFlagArea();
        auto& display = *engine->find("Display")->getComponent<DisplayCountry>();
        ASSERT_NE(display.keyboard, nullptr) << c.typed;
        EXPECT_TRUE(display.keyboard->active);

        // The text reaches the field in the next frame, hence the step before looking at what was
        // drawn.
        gui().typeText(c.typed);
        step();
        const GuiDrawItem* field = nullptr;
        // The field is found by its kind, since its text is whatever has been typed so far.
        for (const GuiDrawItem& item : drawn().items())
            if (item.kind == GuiDrawKind::TextField) field = &item;
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->controlName, "CCField");
        EXPECT_TRUE(field->focused);
        EXPECT_EQ(field->bounds(), (Rect{10, 10, 56, 42})) << "over the flag area";
        EXPECT_EQ(field->style->path, "100percent/FieldStyle");
        EXPECT_NE(drawnText("Enter Country Code"), nullptr);

        gui().pressKey(Key::Return);
        step();
        EXPECT_EQ(display.keyboard, nullptr);
        EXPECT_TRUE(indicator().on) << "detection runs again";
        // The typed code ran a second detection, so done has to become true again before the log
        // and the count are read.
        ASSERT_TRUE(runUntilDone()) << c.typed;
        EXPECT_THAT(logLines(), ::testing::Contains("ProcessManualInput"));
        EXPECT_THAT(logLines(), ::testing::Contains(c.locatedLine)) << c.typed;
        EXPECT_EQ(answered, c.answers) << c.typed;
        // Ends this case's engine so that the next startScreen begins with a new one.
        engine.reset();
    }
}

TEST_F(CountryScreenTest, TheKeyboardsReturnConfirmsOnceAndAGuiReturnConfirmsWithoutIt) {
    startScreen(service->url());
    ASSERT_TRUE(runUntilDone());
    tapFlagArea();
    auto& display = *engine->find("Display")->getComponent<DisplayCountry>();
    // The reader put the keyboard away: keys reach the GUI.
    display.keyboard->active = false;
    // With the display's keyboard gone, Return can reach it only through the GUI, the second way
    // of confirming.
    display.keyboard.reset();
    gui().typeText("de");
    step();
    // The field is the second item drawn in this frame.
    EXPECT_EQ(drawn()[1].text, "de") << "typed into the focused field";
    gui().pressKey(Key::Return);
    step();
    ASSERT_TRUE(runUntilDone());
    int manual = 0;
    // Adds one for each matching line; a Return handled twice would make the sum 2.
    for (const std::string& line : logLines()) manual += line == "ProcessManualInput";
    EXPECT_EQ(manual, 1);
    EXPECT_EQ(detection().countryName, "Germany");
}

}  // namespace
}  // namespace bookar::test_support
