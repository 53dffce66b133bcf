// The upload against a loopback server that records what it is asked and
// answers as the test says.
#include <map>
#include <mutex>
#include <regex>

#include "analytics/DMController.h"
#include "analytics/upload_fixture.h"
#include "support/loopback_server.h"

namespace bookar::test_support {
namespace {

// The handler runs on the server's own thread, records each raw request target and picks the
// answer's status by marker. A test stores totals, runs the upload scene to its end, then compares
// three traces: the targets from sent(), the keys left in the settings, and the engine's info
// lines. SetUp lists Earth, Mars and Probe; a test that needs other names or another address
// writes the scene again before it runs.
class DMControllerTest : public UploadTest {
protected:
    void SetUp() override {
        server.http.Get("/analytics", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            // The target is kept as it came over the wire, so tests can check the escaping;
            // get_param_value gives the decoded marker.
            targets.push_back(request.target);
            const std::string marker = request.get_param_value("Marker");
            // The lookup goes through count first, because indexing a missing marker would add it
            // with status 0.
            response.status = statusFor.count(marker) ? statusFor[marker] : 200;
            response.set_content("answer for " + marker, "text/plain");
        });
        server.start();
        writeUploadScene(server.url("/analytics?"), {"Earth", "Mars", "Probe"});
    }
    // Returns a copy made under the lock, so a test never reads the list while the server's thread
    // appends to it.
    std::vector<std::string> sent() {
        std::lock_guard lock(mutex);
        return targets;
    }

    LoopbackServer server;
    // Guards targets, which the server's thread fills and the test's thread reads.
    std::mutex mutex;
    std::vector<std::string> targets;
    std::map<std::string, int> statusFor;
};

// Probe is stored before Earth, yet Earth must come first: the order is that of the scene's list.
// Mars has no totals, so three names give two requests.
TEST_F(DMControllerTest, SendsEachMarkerInOrderAndRemovesWhatWasAccepted) {
    storeTotals("Probe", 7.5f, 1);
    storeTotals("Earth", 14.0f, 2);
    Settings(data.path).setInt("EarthShared", 3);
    runUpload();

    // Held in a variable because the regex match below keeps iterators into the first string,
    // which must outlive it.
    const std::vector<std::string> requests = sent();
    ASSERT_EQ(requests.size(), 2u);
    // Nothing stored by country detection: Country empty, IP unknown.
    const std::regex earth(
        "/analytics\\?&AppName=bookar&OS=Android&Country=&IP=UNKNOWN&Marker=Earth&Timer=00%3a00%3a14&Counter=2"
        "&Device=Desktop&Date=([0-9]{14})&Shared=3&hash=([0-9a-f]{32})");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(requests[0], match, earth)) << requests[0];
    // The hash is taken over the plain values joined without separators, with the secret last: the
    // timer counts as 00:00:14, not as its escaped form, and runs straight into the counter 2,
    // giving 00:00:142. The date comes from the request itself, since the clock is not fixed here.
    EXPECT_EQ(match[2].str(), DMController::Md5Sum("bookarAndroidUNKNOWNEarth00:00:142Desktop" + match[1].str() +
                                                   "3" + testSecret));
    // A marker without a stored share count is sent with 0.
    EXPECT_NE(requests[1].find("&Marker=Probe&Timer=00%3a00%3a07&Counter=1&"), std::string::npos) << requests[1];
    EXPECT_NE(requests[1].find("&Shared=0&hash="), std::string::npos) << requests[1];

    EXPECT_FALSE(hasAnyKeyOf("Earth"));
    EXPECT_FALSE(hasAnyKeyOf("Probe"));
    // The answer's text is logged before the SENDING line of the same marker. That line holds
    // name, counter and raw timer, so Probe shows 7.5 where the request has the whole seconds
    // 00:00:07.
    EXPECT_EQ(infoLines(), (std::vector<std::string>{"answer for Earth", "SENDING: Earth_2_14", "answer for Probe",
                                                      "SENDING: Probe_1_7.5"}));
    EXPECT_TRUE(engine->log.errors().empty());
}

TEST_F(DMControllerTest, TheDateSentIsTheDevicesLocalTimeAtTheStart) {
    struct Case {
        LocalDateTime when;
        const char* date;
    };
    // The first second of a day, the last second of a day, and a date whose single digits must
    // each be padded to two.
    const Case cases[] = {
        {{2021, 12, 1, 0, 0, 0}, "20211201000000"},
        {{2021, 12, 28, 23, 59, 59}, "20211228235959"},
        {{1999, 2, 3, 4, 5, 6}, "19990203040506"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        // Stored again in each round, because the accepted upload of the round before removed
        // them.
        storeTotals("Earth", 14.0f, 2);
        runUpload(testSecret, c.when);
        const std::vector<std::string> requests = sent();
        ASSERT_FALSE(requests.empty());
        // The list grows over the rounds, so only its last entry belongs to this case. The closing
        // & proves that nothing follows the fourteen digits.
        EXPECT_NE(requests.back().find(std::string("&Date=") + c.date + "&"), std::string::npos) << requests.back();
        engine.reset();
    }
}

// Escaping works on UTF-8 bytes with lowercase hex: ô becomes %c3%b4, the space a plus, the
// apostrophe %27 and each colon %3a.
TEST_F(DMControllerTest, StoredCountryAndAddressAreSentEscaped) {
    {
        Settings settings(data.path);
        settings.setString("CountryName", "Côte d'Ivoire");
        settings.setString("IPADDRESS", "2001:db8::1");
    }
    storeTotals("Mars", 4.0f, 1);
    runUpload();
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_NE(sent()[0].find("&Country=C%c3%b4te+d%27Ivoire&IP=2001%3adb8%3a%3a1&"), std::string::npos) << sent()[0];
}

TEST_F(DMControllerTest, TotalsNotWorthSendingAreSkippedAndKept) {
    struct Case {
        const char* name;
        float timer;
        int counter;
    };
    // Each case fails one condition and meets the other. The time limit is strict: exactly 3.0
    // seconds is too short, while the 4.0 seconds of the test above are sent.
    const Case cases[] = {{"exactly 3.0 seconds", 3.0f, 4}, {"no opening counted", 20.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeTotals("Mars", c.timer, c.counter);
        runUpload();
        EXPECT_TRUE(sent().empty());
        Settings settings(data.path);
        EXPECT_EQ(settings.getFloat("Marstimer"), c.timer);
        EXPECT_EQ(settings.getInt("Marscounter"), c.counter);
        engine.reset();
    }
    // A timer without a counter is no pair of totals.
    Settings(data.path).deleteKey("Marscounter");
    runUpload();
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(Settings(data.path).hasKey("Marstimer"));
}

// A marker's totals may go only once its own request was accepted, and one failure must not hold
// up the markers after it.
TEST_F(DMControllerTest, FailedRequestsKeepTheirTotals) {
    LoopbackServer closed;  // a port that was bound once and is free again
    closed.start();
    const std::string refusedURL = closed.url("/analytics?");
    // Once stopped, nothing listens on that port, so connecting to it is refused.
    closed.http.stop();

    struct Case {
        const char* name;
        std::string url;
        int earthStatus;
        bool marsKept;
        std::vector<std::string> expectedLog;
    };
    // With status 500 for Earth, Mars is still accepted and removed. SENDING is logged for failed
    // requests too, so it is no sign of acceptance.
    const Case cases[] = {
        {"server error for Earth", server.url("/analytics?"), 500, false,
         {"answer for Earth", "SENDING: Earth_2_14", "answer for Mars", "SENDING: Mars_5_30"}},
        {"refused connection", refusedURL, 200, true, {"", "SENDING: Earth_2_14", "", "SENDING: Mars_5_30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeUploadScene(c.url, {"Earth", "Mars"});
        // Set in every round, so the 500 of the first case does not carry over.
        statusFor["Earth"] = c.earthStatus;
        storeTotals("Earth", 14.0f, 2);
        storeTotals("Mars", 30.0f, 5);
        runUpload();
        EXPECT_TRUE(hasAnyKeyOf("Earth"));
        EXPECT_EQ(hasAnyKeyOf("Mars"), c.marsKept);
        EXPECT_EQ(infoLines(), c.expectedLog);
        engine.reset();
        Settings(data.path).deleteKey("Marstimer");
    }
}

// The first accepted request removes the totals and leaves none for the second entry. Reading the
// whole list's totals up front would send them twice.
TEST_F(DMControllerTest, TwoEqualNamesSendOnce) {
    writeUploadScene(server.url("/analytics?"), {"Earth", "Earth"});
    storeTotals("Earth", 14.0f, 2);
    runUpload();
    EXPECT_EQ(sent().size(), 1u);
}

// runUpload still requires the hand-over to the next scene, so disabling the upload must not stall
// the start.
TEST_F(DMControllerTest, DisabledOnThisDeviceSendsAndRemovesNothing) {
    storeTotals("Earth", 14.0f, 2);
    Settings(data.path).setString("dtmDisabled", "");
    runUpload();
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(hasAnyKeyOf("Earth"));
    EXPECT_TRUE(infoLines().empty());
}

// Two markers have totals, so a message logged per marker would appear twice and fail the
// comparison.
TEST_F(DMControllerTest, WithoutASecretNothingIsSentAndTheLogSaysSoOnce) {
    storeTotals("Earth", 14.0f, 2);
    storeTotals("Mars", 30.0f, 5);
    runUpload("");
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(hasAnyKeyOf("Earth"));
    EXPECT_TRUE(hasAnyKeyOf("Mars"));
    EXPECT_EQ(infoLines(),
              std::vector<std::string>{"analytics: no secret is configured, so no totals are sent and they stay stored"});
}

// Steps the frames itself instead of calling runUpload, to pin down how soon the hand-over is
// asked for.
TEST_F(DMControllerTest, FirstStartWithNoTotalsHandsOverWithoutARequest) {
    start();
    engine->app.analyticsSecret = testSecret;
    ASSERT_TRUE(engine->scenes.load("DataUpload"));
    frames(1);  // the scene's first frame: the upload starts, finds nothing and waits a frame
    EXPECT_TRUE(engine->scenes.switchPending());
    // The limit is the background load's own frames plus one, so any further delay in the upload
    // fails here.
    EXPECT_TRUE(runUntilActive("next", engine->scenes.backgroundFrames + 1));
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(infoLines().empty());
}

}  // namespace
}  // namespace bookar::test_support
