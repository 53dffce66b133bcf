// The menu controller: the tween choreography of its handlers, play, buy
// through the connectivity probe (a real server on loopback), try saving
// the sample pages, and the back key.
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/services/input.h"
#include "platform/services/settings.h"
#include "platform/services/web_request.h"
#include "shell/velmoraloader.h"

#include <nlohmann/json.hpp>

#include <atomic>

#include "menu_texts_fixture.h"
#include "shell/shell_components.h"
#include "support/gate.h"
#include "support/loopback_server.h"

namespace bookar::test_support {
namespace {

// A position tween that notes its object's name in the journal each time it
// is enabled, so the order in which a handler turns them on shows.
class RecordedTween : public TweenPosition {
public:
    // The type is registered under its own name but with the base class's fields, so a scene can
    // set it up just like an ordinary position tween.
    static void describe(TypeBuilder<RecordedTween>& type) {
        type.name("RecordedTween")
            .field("from", &TweenPosition::from)
            .field("to", &TweenPosition::to)
            .field("duration", &TweenPosition::duration)
            .field("delay", &TweenPosition::delay);
    }
    // The name is noted before the base class acts, so the journal keeps the order of the enabling
    // calls. Enabling a tween that is already enabled is not expected to add an entry.
    void onEnable() override {
        journal().push_back(gameObject().name);
        TweenPosition::onEnable();
    }
};

// This list and the one below go by the same index: the object "TryTween" is what the menu's
// "testButtonTween" field refers to. A new tween needs an entry in both, at the same place.
const char* const tweenObjects[] = {"PlayTween", "HowTween", "GetTween", "BuyTween", "TryTween", "BackTween",
                                    "Instruction"};
const char* const tweenFields[] = {"playButtonTween", "howToButtonTween", "getButtonTween", "buyButtonTween",
                                   "testButtonTween", "backButtonTween",  "instructionTween"};

// The two values enter the scene in different ways: ukSite is plain text that gets quoted on the
// way in, while markerFiles is pasted as it stands and must already be a valid JSON array.
struct MenuSetup {
    std::string ukSite = "https://uk.example/";
    std::string markerFiles = R"(["Pages/first", "Pages/second"])";
};

class MenuControllerTest : public EngineTestWith<registerShellComponents> {
protected:
    void SetUp() override {
        server.http.Get("/probe", [this](const httplib::Request&, httplib::Response& res) {
            // The request is counted on arrival, before it may wait at the gate, so a probe that
            // is held back already counts.
            ++probes;
            probeGate.pass();
            res.status = probeStatus;
            res.set_content("reachable", "text/plain");
        });
        server.start();
        writeMenuArt(content);
        std::filesystem::create_directories(content.path / "resources/Pages");
        // The two pages differ in size and in bytes, so a swapped or repeated page would show when
        // the saved files are compared.
        writePng(page(3, 2, 10), content.path / "resources/Pages/first.png");
        writePng(page(4, 4, 99), content.path / "resources/Pages/second.png");
        writeScene("TestAR", R"([{"name": "AR"}])");
    }
    // The engine goes first, so that its open connections do not keep the
    // server waiting.
    void TearDown() override {
        // A request still waiting at the gate would keep its handler running, so the gate opens
        // before anything is taken down.
        releaseProbe();
        engine.reset();
    }

    static Image page(int width, int height, uint8_t seed) {
        Image image{"", width, height, std::vector<uint8_t>(static_cast<size_t>(width * height * 4))};
        // Each byte is the seed plus 13 times its position, wrapped at 256. With seed 10 the bytes
        // run 10, 23, 36 and so on, and position 19 gives 257, stored as 1. Alpha varies as well,
        // so a lost alpha channel would show.
        for (size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = static_cast<uint8_t>(seed + i * 13);
        return image;
    }

    // Loads the menu and runs its first frame.
    void openMenu(RigOptions rig = {}, const MenuSetup& setup = {}, const char* country = "GB") {
        std::string tweens, references;
        for (size_t i = 0; i < std::size(tweenObjects); ++i) {
            // Each tween runs from 0 to 100 along x in 0.2 seconds and starts disabled. No
            // expected state sets a delay of 9, so finding it later means that no handler has
            // touched the tween.
            tweens += std::string(",{\"id\": \"") + tweenObjects[i] + "\", \"name\": \"" + tweenObjects[i] +
                      R"(", "components": [{"type": "RecordedTween", "enabled": false,
                           "fields": {"from": [0, 0, 0], "to": [100, 0, 0], "duration": 0.2, "delay": 9}}]})";
            references += std::string(",\"") + tweenFields[i] + "\": {\"object\": \"" + tweenObjects[i] + "\"}";
        }
        // Dumping through the JSON library adds the quotes and escapes, so an empty site becomes a
        // proper empty string. The leading comma lets this text join the provider's component
        // list.
        const std::string shop = R"(,{"type": "websiteSelection", "fields": {"UnitedKingdomSite": )" +
                                 Json(setup.ukSite).dump() + R"(, "FrenchSite": "https://fr.example/"}})";
        writeScene("menu", "[" + menuSpritesAndProvider(shop) + tweens +
                               R"(,{"name": "Menu", "components": [{"type": "velmoraloader", "fields": {
                                   "sceneToLoad": "TestAR", "languageSelection": {"object": "language"},
                                   "markerFiles": )" + setup.markerFiles +
                               R"(, "connectivityProbeUrl": ")" + server.url("/probe") +
                               R"(", "fallbackShopUrl": "https://fallback.example/")" + references + "}}]}]");
        start(rig);
        // The scene names this type, so it must be registered before the load. The country, too,
        // is stored before the menu starts.
        engine->registry.add<RecordedTween>();
        if (country) engine->settings.setString("CountryCode", country);
        ASSERT_TRUE(engine->scenes.load("menu"));
        frames(1);
        // Forgets anything noted while the menu opened, so the journal holds only what the test's
        // own presses cause.
        journal().clear();
    }
    // Calls the handler by name, as a button would, and runs no frame. Checks right after a press
    // see only what the handler did at once.
    void press(const char* handler) { engine->sendMessage(*engine->find("Menu"), handler); }
    TweenPosition& tween(const char* object) { return *engine->find(object)->getComponent<TweenPosition>(); }
    // Lets the probe finish (real time) and publishes it in a frame.
    void settle() {
        // A failed assertion here leaves only this helper, not the test that called it. The frame
        // that follows hands the answer to the waiting code and also moves game time on by one
        // step.
        ASSERT_TRUE(engine->web.settle(10));
        frames(1);
    }
    void releaseProbe() { probeGate.open(); }
    // Menu start writes one line, "progress hidden", so a start index of 1 gives what came after
    // it. The index must not be greater than the number of lines.
    std::vector<std::string> deviceLinesFrom(size_t first) const {
        return {engine->deviceRecord.lines.begin() + static_cast<std::ptrdiff_t>(first), engine->deviceRecord.lines.end()};
    }

    LoopbackServer server;
    // These two are shared between the server's handler and the test's own thread, so they are
    // atomic.
    std::atomic<int> probes = 0;
    std::atomic<int> probeStatus = 200;
    Gate probeGate{true};  // after the server: opened before it stops
};

// A tween's state after a handler: its delay and direction, or untouched.
struct TweenState {
    const char* object;
    bool enabled;
    float delay;
    bool forwards;
};

// The delay is compared for disabled tweens as well, since it shows whether a handler has set it.
// The direction counts only for an enabled tween, so the value given for a disabled one has no
// effect.
void expectStates(const std::vector<TweenState>& states, const std::function<TweenPosition&(const char*)>& tween) {
    for (const TweenState& s : states) {
        TweenPosition& t = tween(s.object);
        EXPECT_EQ(t.enabled(), s.enabled) << s.object;
        EXPECT_FLOAT_EQ(t.delay, s.delay) << s.object;
        if (s.enabled) {
            EXPECT_EQ(t.headsForward(), s.forwards) << s.object;
        }
    }
}

TEST_F(MenuControllerTest, HandlersPlayTheirTweensInRowOrderWithTheirDelaysAndDirections) {
    openMenu();
    auto tweenOf = [this](const char* object) -> TweenPosition& { return tween(object); };

    press("OnHow");
    EXPECT_EQ(journal(), (std::vector<std::string>{"PlayTween", "HowTween", "GetTween", "BackTween", "Instruction"}));
    // Buy and try still show the delay of 9 from the scene: this handler leaves them alone.
    expectStates({{"PlayTween", true, 0.3f, true}, {"HowTween", true, 0, true}, {"GetTween", true, 0.6f, true},
                  {"BuyTween", false, 9, true}, {"TryTween", false, 9, true}, {"BackTween", true, 1.5f, true},
                  {"Instruction", true, 1.1f, true}},
                 tweenOf);
    // A hundred frames are 2 seconds. The longest run is a delay of 1.5 plus 0.2 of movement, so
    // every tween has finished and is disabled again, and the next enabling reaches the journal.
    frames(100);

    // Back after how-to: buy and try play backwards too, from where they
    // already are, so they do not move.
    journal().clear();
    press("OnBack");
    EXPECT_EQ(journal(), (std::vector<std::string>{"BackTween", "HowTween", "GetTween", "PlayTween", "BuyTween",
                                                   "TryTween", "Instruction"}));
    expectStates({{"PlayTween", true, 0.3f, false}, {"HowTween", true, 0, false}, {"GetTween", true, 0.6f, false},
                  {"BuyTween", true, 0.7f, false}, {"TryTween", true, 0.7f, false}, {"BackTween", true, 0, false},
                  {"Instruction", true, 0, false}},
                 tweenOf);
    // Sixty frames are 1.2 seconds, past the 0.7 of delay plus 0.2 of movement, so the whole
    // backward run of buy and try is watched frame by frame.
    for (int i = 0; i < 60; ++i) {
        frames(1);
        EXPECT_EQ(tween("BuyTween").transform().localPosition.x, 0);
        EXPECT_EQ(tween("TryTween").transform().localPosition.x, 0);
    }
    for (const char* object : tweenObjects) EXPECT_EQ(tween(object).transform().localPosition.x, 0) << object;

    journal().clear();
    press("OnGet");
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"PlayTween", "HowTween", "GetTween", "BuyTween", "TryTween", "BackTween"}));
    // The instruction tween is not part of this handler. Its delay of 0 is the one that going back
    // left there, no longer the 9 from the scene.
    expectStates({{"PlayTween", true, 0.6f, true}, {"HowTween", true, 0.5f, true}, {"GetTween", true, 0, true},
                  {"BuyTween", true, 1.1f, true}, {"TryTween", true, 1.3f, true}, {"BackTween", true, 1.5f, true},
                  {"Instruction", false, 0, false}},
                 tweenOf);
    frames(100);

    // Play enables the main buttons' tweens without playing them.
    journal().clear();
    press("OnPlay");
    EXPECT_EQ(journal(), (std::vector<std::string>{"PlayTween", "HowTween", "GetTween"}));
    // The last four tweens keep the delays of the handlers before: 1.1, 1.3 and 1.5 from get, and
    // 0 from back. Only the three main buttons are enabled.
    expectStates({{"PlayTween", true, 0.6f, true}, {"HowTween", true, 0.3f, true}, {"GetTween", true, 0.6f, true},
                  {"BuyTween", false, 1.1f, true}, {"TryTween", false, 1.3f, true}, {"BackTween", false, 1.5f, true},
                  {"Instruction", false, 0, false}},
                 tweenOf);
}

TEST_F(MenuControllerTest, PlayLoadsTheARScene1point5SecondsAfterThePress) {
    openMenu();
    press("OnGet");
    frames(100);
    press("OnBack");
    frames(100);
    // The main buttons last played backwards: enabling them leaves them home.
    press("OnPlay");
    // The limit of 200 frames is 4 seconds, well past the expected 76, so a scene that never loads
    // fails the checks below instead of hanging the test.
    int framesUntilLoaded = 0;
    while (engine->scenes.activeName() == "menu" && framesUntilLoaded < 200) {
        frames(1);
        ++framesUntilLoaded;
        // Once the scene has changed, the menu's objects are gone and the lookups below would find
        // nothing.
        if (engine->scenes.activeName() != "menu") break;
        for (const char* object : {"PlayTween", "HowTween", "GetTween"})
            ASSERT_EQ(tween(object).transform().localPosition.x, 0) << object;
    }
    EXPECT_EQ(engine->scenes.activeName(), "TestAR");
    EXPECT_EQ(framesUntilLoaded, 76) << "75 frames of 0.02 s, then the switch at the start of the next";
    EXPECT_TRUE(engine->log.errors().empty()) << ::testing::PrintToString(engine->log.errors());
}

TEST_F(MenuControllerTest, StartHidesTheProgressDialogAndProbesOncePerVisit) {
    openMenu();
    EXPECT_EQ(engine->deviceRecord.lines, std::vector<std::string>{"progress hidden"});
    settle();
    // Buy is pressed both without a page chosen and after get has chosen one; both presses must
    // make do with the answer already there.
    press("OnBuy");
    press("OnGet");
    press("OnBuy");
    // Four seconds cover two of the 2-second waits that follow a failed probe, so a needless
    // second probe would be counted by then.
    frames(200);
    EXPECT_EQ(probes, 1);
}

// Each case gives the stored country, the language, the site set for the United Kingdom, whether
// get is pressed first, and the one device line that buy must cause. A chosen page opens in the
// browser; with none chosen the fallback opens in the web view.
TEST_F(MenuControllerTest, BuyOpensTheShopPageTheChooserGaveOrTheFallbackInTheWebView) {
    struct Case {
        const char* name;
        const char* country;
        std::string language;
        std::string ukSite;
        bool pressGet;
        std::string line;
    };
    // An empty page still counts as chosen: it goes to the browser as "" and does not lead to the
    // fallback. For Belgium the language decides: French gets the French site, German gets no
    // page.
    const Case cases[] = {
        {"a regional page", "GB", "English", "https://uk.example/", true, R"(browser "https://uk.example/")"},
        {"an empty regional page", "GB", "English", "", true, R"(browser "")"},
        {"no page for Belgium in German", "BE", "German", "https://uk.example/", true,
         R"(web view "https://fallback.example/")"},
        {"Belgium in French", "BE", "French", "https://uk.example/", true, R"(browser "https://fr.example/")"},
        {"buy without get first", "GB", "English", "https://uk.example/", false,
         R"(web view "https://fallback.example/")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.reset();
        openMenu({.systemLanguage = c.language}, {.ukSite = c.ukSite}, c.country);
        settle();
        if (c.pressGet) press("OnGet");
        // Taken after get and before buy, so the comparison holds only the lines that buy itself
        // adds.
        size_t before = engine->deviceRecord.lines.size();
        press("OnBuy");
        frames(1);
        EXPECT_EQ(deviceLinesFrom(before), std::vector<std::string>{c.line});
    }
}

TEST_F(MenuControllerTest, BuyBeforeTheProbeHasAnsweredWaitsForItAndEachPressActs) {
    // The probe is sent while the menu opens, so the gate has to be closed before that.
    probeGate.close();
    openMenu();
    press("OnGet");
    press("OnBuy");
    press("OnBuy");
    frames(30);
    // In 30 frames neither press may open or alert anything; the one line is from the menu's
    // start.
    EXPECT_EQ(engine->deviceRecord.lines, std::vector<std::string>{"progress hidden"});
    releaseProbe();
    settle();
    // Both presses waited for the same probe, so one answer opens the page twice.
    EXPECT_EQ(deviceLinesFrom(1), (std::vector<std::string>{R"(browser "https://uk.example/")",
                                                           R"(browser "https://uk.example/")"}));
    EXPECT_EQ(probes, 1);
}

TEST_F(MenuControllerTest, AFailedProbeAlertsEveryTwoSecondsWithAFreshProbeUntilTheConnectionIsBack) {
    // Set before the menu opens, so that the first probe already fails.
    probeStatus = 503;
    openMenu({.systemLanguage = "French"});
    settle();
    press("OnGet");
    size_t before = engine->deviceRecord.lines.size();
    const std::string noConnection =
        R"(alert "Erreur!" "Vérifie que ta connection Internet fonctionne bien." "Fermer")";
    press("OnBuy");
    EXPECT_EQ(deviceLinesFrom(before), std::vector<std::string>{noConnection}) << "the probe had already answered";

    // 99 frames are 1.98 seconds, just short of the wait; the next frame completes the 2 seconds
    // and sends the second probe.
    frames(99);
    EXPECT_EQ(probes, 1) << "no new probe before 2 s have passed";
    frames(1);
    settle();
    EXPECT_EQ(probes, 2);
    EXPECT_EQ(deviceLinesFrom(before), (std::vector<std::string>{noConnection, noConnection}));

    // The wait that follows the second alert is still running, so the third probe is the first to
    // get this status.
    probeStatus = 200;
    frames(100);
    settle();
    EXPECT_EQ(probes, 3);
    EXPECT_EQ(deviceLinesFrom(before),
              (std::vector<std::string>{noConnection, noConnection, R"(browser "https://uk.example/")"}));
    // Another 4 seconds, twice the wait between tries, would show a routine that went on probing
    // or alerting.
    frames(200);
    EXPECT_EQ(deviceLinesFrom(before).size(), 3u) << "once through, the routine has ended";
    EXPECT_EQ(probes, 3);
}

TEST_F(MenuControllerTest, TrySavesEveryPageThenAlertsThreeTenthsOfASecondLater) {
    openMenu({.systemLanguage = "French"});
    press("OnTry");
    // All four lines come from the press itself, before any frame runs: progress up, the pages in
    // the order listed, progress down.
    EXPECT_EQ(deviceLinesFrom(1), (std::vector<std::string>{R"(progress "" "")", R"(gallery "Tarvolin" "first")",
                                                           R"(gallery "Tarvolin" "second")", "progress hidden"}));
    EXPECT_EQ(readPng(data.path / "Tarvolin/first.png").rgba, page(3, 2, 10).rgba);
    EXPECT_EQ(readPng(data.path / "Tarvolin/second.png").rgba, page(4, 4, 99).rgba);
    // 14 frames are 0.28 seconds, too early for the alert; the 15th reaches 0.3. The five lines in
    // between are the one from the start and the four above.
    frames(14);
    EXPECT_EQ(engine->deviceRecord.lines.size(), 5u);
    frames(1);
    EXPECT_EQ(engine->deviceRecord.lines.back(),
              R"(alert "Page sauvegardée" "La page a été sauvegardée dans ta galerie de photos. Tu peux l’imprimer ou bien la regarder sur ton écran." "Fermer")");
}

TEST_F(MenuControllerTest, TryWithNoPagesStillShowsAndHidesTheProgressAndAlerts) {
    openMenu({}, {.markerFiles = "[]"});
    press("OnTry");
    frames(15);
    EXPECT_EQ(deviceLinesFrom(1),
              (std::vector<std::string>{
                  R"(progress "" "")", "progress hidden",
                  R"(alert "Paged Saved" "AR Triggers have been saved to your photo library. Print it out or view it on a screen to try out the app." "Dismiss")"}));
    // With nothing to save, not even the folder may be created.
    EXPECT_FALSE(std::filesystem::exists(data.path / "Tarvolin"));
}

TEST_F(MenuControllerTest, TheBackKeyQuitsOnlyOnAndroid) {
    for (Platform platform : {Platform::Android, Platform::Desktop}) {
        engine.reset();
        openMenu({.platform = platform});
        // A few frames without the key show that the menu does not quit by itself, so the change
        // after the key press is due to the key.
        frames(5);
        EXPECT_FALSE(engine->app.quitRequested);
        engine->input.setKey(Key::Escape, true);
        frames(1);
        EXPECT_EQ(engine->app.quitRequested, platform == Platform::Android);
    }
}

}  // namespace
}  // namespace bookar::test_support
