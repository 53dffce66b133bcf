// End to end: the app's upload against the real collector on loopback.
#include <sqlite3.h>

#include "analytics/upload_fixture.h"
#include "support/loopback_server.h"
#include "support/running_collector.h"

namespace bookar::test_support {
namespace {

// Lets a test start the app several times against the same stored settings. The scene holds both
// markers each time, so what gets sent depends on the totals stored beforehand.
class CollectorUploadTest : public UploadTest {
protected:
    // One start of the app on the upload scene; returns its log lines.
    std::vector<std::string> upload(const std::string& addScoreURL, const std::string& secret) {
        writeUploadScene(addScoreURL, {"SolarSystem", "Car"});
        runUpload(secret);
        std::vector<std::string> lines = infoLines();
        // Dropping the engine ends this start, so the next call begins afresh; the log lines are
        // collected before that.
        engine.reset();
        return lines;
    }
};

TEST_F(CollectorUploadTest, AcceptedTotalsAreStoredThereAndRemovedHere) {
    RunningCollector collector(testSecret);
    storeTotals("SolarSystem", 125.0f, 3);
    // Only SolarSystem gets a share count, so the upload of Car also covers a marker without that
    // key.
    Settings(data.path).setInt("SolarSystemShared", 2);
    storeTotals("Car", 9.0f, 1);
    Settings(data.path).setString("CountryName", "Deutschland");
    upload(collector.addScoreURL(), testSecret);

    EXPECT_FALSE(hasAnyKeyOf("SolarSystem"));
    EXPECT_FALSE(hasAnyKeyOf("Car"));
    auto totals = collector.store.totals();
    ASSERT_EQ(totals.size(), 2u);
    // Car comes first although SolarSystem was stored first and leads the scene's list; the
    // indexes below rely on this order.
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
        // The table is dropped through a second connection while the collector runs, so a
        // correctly signed request reaches it and fails only at storing.
        ASSERT_EQ(sqlite3_exec(db, "DROP TABLE sessions", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        upload(broken.addScoreURL(), testSecret);
    }
    EXPECT_TRUE(hasAnyKeyOf("Car"));

    RunningCollector working(testSecret);
    upload(working.addScoreURL(), testSecret);
    EXPECT_FALSE(hasAnyKeyOf("Car"));
    auto rows = working.store.records();
    // The second start delivers the kept totals as one record, still 4 openings and 42 seconds:
    // the failed attempt neither changed nor doubled them.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].counter, 4);
    EXPECT_EQ(rows[0].timerSeconds, 42);
}

TEST_F(CollectorUploadTest, TamperedOrWronglySignedRequestsAreRefusedAndTheTotalsStay) {
    RunningCollector collector(testSecret);
    // A man in the middle that raises the counter on the way.
    LoopbackServer tamperer;
    tamperer.http.Get(collector::Collector::path, [&](const httplib::Request& request, httplib::Response& response) {
        std::string target = request.target;
        // The ampersands on both sides make this match the whole value 4 and not the start of 42;
        // the pattern is 11 characters long, the length given to replace.
        const size_t at = target.find("&Counter=4&");
        if (at != std::string::npos) target.replace(at, 11, "&Counter=40&");
        httplib::Client client("127.0.0.1", collector.port);
        // The target is already encoded as it arrived. Encoding it again could alter other parts,
        // and the raised counter must be the only difference.
        client.set_url_encode(false);
        auto answer = client.Get(target);
        // The collector's own status and body go back to the app; 502 stands in only when it gave
        // no answer.
        response.status = answer ? answer->status : 502;
        response.set_content(answer ? answer->body : "", "text/plain");
    });
    tamperer.start();

    struct Case {
        const char* name;
        std::string addScoreURL, secret;
    };
    const Case cases[] = {
        {"tampered on the way", tamperer.url(std::string(collector::Collector::path) + "?"), testSecret},
        {"signed with another secret", collector.addScoreURL(), "n0t-th3-k3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeTotals("Car", 42.0f, 4);
        // The sent line shows marker, counter and seconds. It reads 4 even in the tampered case,
        // since the change to 40 happens after the app has sent its request.
        EXPECT_EQ(upload(c.addScoreURL, c.secret),
                  (std::vector<std::string>{"refused: wrong hash", "SENDING: Car_4_42"}));
        EXPECT_EQ(Settings(data.path).getInt("Carcounter"), 4);
        EXPECT_EQ(Settings(data.path).getFloat("Cartimer"), 42.0f);
        EXPECT_TRUE(collector.store.records().empty());
    }
}

}  // namespace
}  // namespace bookar::test_support
