// End to end: the app's upload against the real collector on loopback.
#include <sqlite3.h>

#include "analytics/upload_fixture.h"
#include "support/running_collector.h"

namespace bookar::test_support {
namespace {

class CollectorUploadTest : public UploadTest {
protected:
    void upload(RunningCollector& collector, const std::string& secret) {
        writeUploadScene(collector.addScoreURL(), {"SolarSystem", "Car"});
        runUpload(secret);
        engine.reset();
    }
};

TEST_F(CollectorUploadTest, AcceptedTotalsAreStoredThereAndRemovedHere) {
    RunningCollector collector(testSecret);
    storeTotals("SolarSystem", 125.0f, 3);
    Settings(data.path).setInt("SolarSystemShared", 2);
    storeTotals("Car", 9.0f, 1);
    Settings(data.path).setString("CountryName", "Deutschland");
    upload(collector, testSecret);

    EXPECT_FALSE(hasAnyKeyOf("SolarSystem"));
    EXPECT_FALSE(hasAnyKeyOf("Car"));
    auto totals = collector.store.totals();
    ASSERT_EQ(totals.size(), 2u);
    EXPECT_EQ(totals[0].marker, "Car");
    EXPECT_EQ(totals[0].seconds, 9);
    EXPECT_EQ(totals[1].marker, "SolarSystem");
    EXPECT_EQ(totals[1].country, "Deutschland");
    EXPECT_EQ(totals[1].openings, 3);
    EXPECT_EQ(totals[1].seconds, 125);
    EXPECT_EQ(totals[1].shares, 2);
}

TEST_F(CollectorUploadTest, ServerErrorKeepsTheTotalsForTheNextStart) {
    storeTotals("Car", 42.0f, 4);
    {
        RunningCollector broken(testSecret);
        // The collector cannot store what it would accept.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((broken.folder.path / "sessions.sqlite3").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "DROP TABLE sessions", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        upload(broken, testSecret);
    }
    EXPECT_TRUE(hasAnyKeyOf("Car"));

    RunningCollector working(testSecret);
    upload(working, testSecret);
    EXPECT_FALSE(hasAnyKeyOf("Car"));
    auto rows = working.store.records();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].counter, 4);
    EXPECT_EQ(rows[0].timerSeconds, 42);
}

TEST_F(CollectorUploadTest, WronglySignedRequestsAreRefusedAndTheTotalsStay) {
    RunningCollector collector(testSecret);
    storeTotals("Car", 42.0f, 4);
    upload(collector, "n0t-th3-k3");
    EXPECT_TRUE(hasAnyKeyOf("Car"));
    EXPECT_TRUE(collector.store.records().empty());
}

}  // namespace
}  // namespace bookar::test_support
