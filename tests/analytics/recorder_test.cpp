// The session recorder: visits of a page measured on the stepped clock,
// their totals in the real stored settings of the test's data folder, and a
// restart being a second engine on the same folder.
#include <algorithm>
#include <cmath>

#include "analytics/analytics_components.h"
#include "platform/core/world.h"
#include "platform/services/settings.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

class RecorderTest : public EngineTestWith<registerAnalyticsComponents> {
protected:
    void SetUp() override {
        writeScene("Earth", R"([{"name": "Content", "components": [
            {"type": "DataMiningRecorder", "fields": {"eventName": "Earth"}}]}])");
        writeScene("menu", "[]");
    }
    // The page's scene comes up, stays for `seconds` and is left for the menu.
    void visit(double seconds) {
        openPage();
        frames(stepsFor(seconds) - 1);
        ASSERT_TRUE(engine->scenes.load("menu"));
        frames(1);  // the switch at the start of this frame destroys the recorder
    }
    void openPage() {
        ASSERT_TRUE(engine->scenes.load("Earth"));
        frames(1);  // the recorder starts in this frame
    }
    static int stepsFor(double seconds) { return static_cast<int>(std::lround(seconds / 0.02)); }
    // Through a connection of its own: what is in the file, not in a cache.
    std::optional<SettingValue> stored(const std::string& key) { return Settings(data.path).get(key); }
    void expectTotals(float timer, int counter) {
        auto storedTimer = stored("Earthtimer");
        auto storedCounter = stored("Earthcounter");
        ASSERT_TRUE(storedTimer && storedCounter);
        EXPECT_EQ(storedTimer->type, SettingType::Float);
        EXPECT_EQ(storedTimer->floatValue, timer);
        EXPECT_EQ(storedCounter->type, SettingType::Int);
        EXPECT_EQ(storedCounter->intValue, counter);
    }
};

TEST_F(RecorderTest, VisitsPileUpInWholeSecondsOverRuns) {
    start();
    visit(4.6);
    expectTotals(4, 1);
    EXPECT_EQ(engine->app.sleepTimeout, SleepTimeout::NeverSleep);
    EXPECT_EQ(std::count(engine->deviceRecord.lines.begin(), engine->deviceRecord.lines.end(), "screen stays on"), 1)
        << "the desktop says once what the phone's screen does";

    engine.reset();  // the next start of the app
    start();
    visit(10.2);
    expectTotals(14, 2);
    EXPECT_TRUE(engine->log.errors().empty());
}

TEST_F(RecorderTest, ShortFirstVisitStoresNothing) {
    start();
    visit(0.8);
    EXPECT_FALSE(stored("Earthtimer"));
    EXPECT_FALSE(stored("Earthcounter"));
    // That opening is lost with it: the next visit counts 1.
    visit(2.0);
    expectTotals(2, 1);
}

TEST_F(RecorderTest, ShortVisitAfterEarlierTimeStillCountsTheOpening) {
    start();
    visit(5.0);
    visit(0.5);
    expectTotals(5, 2);
}

TEST_F(RecorderTest, QuittingDuringAVisitAddsTheSpanOnce) {
    start();
    openPage();
    frames(stepsFor(7.0));
    // Quit calls, then every object is destroyed: the recorder hears both.
    engine->shutdown();
    expectTotals(7, 1);
}

TEST_F(RecorderTest, AfterTheUploadRemovedTheKeysCountingStartsAgain) {
    start();
    visit(6.0);
    engine.reset();
    {
        Settings upload(data.path);
        upload.deleteKey("Earthtimer");
        upload.deleteKey("Earthcounter");
    }
    start();
    visit(3.0);
    expectTotals(3, 1);
}

TEST_F(RecorderTest, EachShareIsStoredAtOnceOnTopOfEarlierRuns) {
    struct Case {
        int earlier;  // -1: no key
        std::vector<int> expected;
    };
    for (const Case& c : {Case{-1, {1, 2, 3}}, Case{2, {3, 4, 5}}}) {
        SCOPED_TRACE(c.earlier);
        if (c.earlier >= 0) {
            ASSERT_TRUE(Settings(data.path).setInt("EarthShared", c.earlier));
        }
        start();
        openPage();
        for (int expected : c.expected) {
            ASSERT_TRUE(engine->sendMessage(*engine->find("Content"), "RecordShareDTM"));
            auto shares = stored("EarthShared");
            ASSERT_TRUE(shares);
            EXPECT_EQ(shares->intValue, expected);
        }
        // Shares count without any viewing time being stored.
        EXPECT_FALSE(stored("Earthtimer"));
        engine.reset();
        Settings(data.path).deleteKey("EarthShared");
    }
}

TEST_F(RecorderTest, ARecorderThatNeverRanLeavesStoredTotalsAlone) {
    ASSERT_TRUE(Settings(data.path).setInt("EarthShared", 5));
    writeScene("Earth", R"([{"name": "Content", "active": false, "components": [
        {"type": "DataMiningRecorder", "fields": {"eventName": "Earth"}}]}])");
    start();
    ASSERT_TRUE(engine->scenes.load("Earth"));
    frames(1);
    GameObject* contentObject = nullptr;
    engine->world.forEachObject([&](GameObject& object) {
        if (object.name == "Content") contentObject = &object;
    });
    ASSERT_NE(contentObject, nullptr);
    for (const char* handler : {"InitiateDTM", "RecordDTM", "RecordShareDTM"})
        ASSERT_TRUE(engine->sendMessage(*contentObject, handler)) << handler;
    EXPECT_EQ(stored("EarthShared")->intValue, 5);
    EXPECT_FALSE(stored("Earthtimer"));
}

}  // namespace
}  // namespace bookar::test_support
