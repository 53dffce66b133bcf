// Country detection the way a start runs it: the country scene over a real
// geolocation service on loopback, the stored settings in the test's data
// folder, the engine stepped 0.02 s per frame.
#include "country/CountryDetection.h"
#include "platform/core/game_object.h"
#include "platform/services/dialogs.h"
#include "platform/services/settings.h"
#include "platform/services/web_request.h"

#include <atomic>

#include "country/country_components.h"
#include "server/geolocation/geolocation_service.h"
#include "support/engine_fixture.h"
#include "support/gate.h"
#include "support/loopback_server.h"

namespace bookar::test_support {
namespace {

// The place every request gets unless a test serves another table. The assertions compare with the
// nearest floats, 51.5074f and -0.1278f, so a position that came from the service can be told from
// the table's point for the same country, 54 and -2.
const geolocation::Place london{"GB", 51.5074, -0.1278};

// Plays a start of the app against a server on loopback. The order of calls matters: a serve
// function sets host, storeEarlierRun fills the settings, and startCountryScene then writes host
// into the scene file and starts the engine. After that a test moves the game on with step() or
// one of the loops built on it.
class CountryDetectionTest : public EngineTestWith<registerCountryComponents> {
protected:
    void SetUp() override {
        serve({.byAddress = {}, .fallback = london});
        // The detection loads the scene named in its sceneToLoad field, so that scene has to exist
        // before the engine runs. Its only object is not called Country, which is why detection()
        // throws once the move has happened.
        writeScene("next", R"([{"name": "Next", "components": [{"type": "Probe"}]}])");
    }
    void TearDown() override {
        engine.reset();  // closes the connections it keeps, so the servers can stop
    }

    void serve(geolocation::Table table) {
        // A test may call this again to replace the London service from SetUp; the assignment
        // destroys the earlier one.
        service = std::make_unique<geolocation::Service>(std::move(table));
        service->onAnswer = [this](const std::string&, int) { ++answered; };
        // Port 0 lets the system choose a free port, so the address is read only after the start.
        service->start(0);
        host = service->url();
    }
    // A service that takes requests and answers them only when the test ends.
    void serveNothing() {
        // The handler holds its request at the gate, so the client sees an open connection without
        // an answer, which is a different case from a refused one.
        silent.http.Get("/json.gp", [this](const httplib::Request&, httplib::Response& res) {
            untilTheEnd.pass();
            res.set_content("{}", "application/json");
        });
        silent.start();
        host = silent.url("");
    }
    // A service with a fixed answer body.
    void serveBody(std::string body) {
        // The body is captured by value because the handler runs long after this call has
        // returned.
        canned.http.Get("/json.gp", [body](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "application/json");
        });
        canned.start();
        host = canned.url("");
    }

    // The country scene: CountryData and CountryDetection on one object, with
    // these extra fields (JSON members) on the detection.
    void startCountryScene(const std::string& fields = R"("autoStart": true, "saveCountryCode": true)") {
        // The file is put together at this moment, so host must already be set. The extra fields
        // come last and need no comma at their end. No countryData reference is given; the
        // detection finds the table on its own object.
        writeScene("country", R"([{"id": "detector", "name": "Country", "components": [
            {"type": "CountryData"},
            {"type": "CountryDetection", "fields": {"sceneToLoad": "next", "geolocationHost": ")" + host + R"(", )" +
                                  fields + "}}]}]");
        // An engine that already runs is kept. A test that wants a new start on the same data
        // folder resets the engine first.
        if (!engine) start();
        ASSERT_TRUE(engine->scenes.load("country"));
        // One frame starts the detection, and the wait in step() brings the answer in. With a
        // service that answers, the tests therefore begin with the answer there but not yet seen
        // by the routine.
        step();
    }
    // Looks the component up on each call, because the object goes away with its scene. Throwing
    // makes a call made too late fail with a clear message.
    CountryDetection& detection() {
        GameObject* object = engine->find("Country");
        if (!object) throw std::logic_error("the country scene is gone");
        return *object->getComponent<CountryDetection>();
    }
    // One frame; then, unless told otherwise, waits (real time) for the
    // request in flight, so the next frame sees its outcome.
    void step() {
        engine->frame();
        if (settleRequests) engine->web.settle(5);
    }
    // Steps until detection is done; returns the game time of that frame, or -1.
    double runUntilDone(int limit = 1000) {
        // Looks before it steps, so a detection that is already done costs no further frame. At
        // 0.02 s per frame, 1000 frames are 20 s of game time, well past the eight seconds after
        // which detection gives up.
        for (int i = 0; i < limit; ++i) {
            if (detection().done) return engine->time.time;
            step();
        }
        return -1;
    }
    // Stops at the first frame in which the next scene is active and returns that frame's time.
    // The -1 for a scene that never came fails the callers' check for a time above 0.
    double runUntilNextScene(int limit = 1000) {
        for (int i = 0; i < limit && engine->scenes.activeName() != "next"; ++i) step();
        return engine->scenes.activeName() == "next" ? engine->time.time : -1;
    }
    // Writes through a Settings object of its own on the same folder, as a previous run of the app
    // would have. It is called while no engine runs, so that the next start finds the values.
    void storeEarlierRun(std::initializer_list<std::pair<const char*, const char*>> keys) {
        Settings earlierRun(data.path);
        for (auto [key, value] : keys) ASSERT_TRUE(earlierRun.setString(key, value));
    }
    // The app's own lines, without the engine's scene loads.
    std::vector<std::string> appLog() const {
        std::vector<std::string> lines;
        // Leaves out the engine's lines so that tests can compare the complete list, in which a
        // missing, extra or misplaced message fails.
        for (const LogLine& line : engine->log.lines)
            if (!line.text.starts_with("scene loaded: ")) lines.push_back(line.text);
        return lines;
    }
    // The default text tells a key that was never written from one that holds an empty string.
    std::string stored(const char* key) const { return engine->settings.getString(key, "<absent>"); }

    std::unique_ptr<geolocation::Service> service;
    // Atomic so that the service's callback can count on another thread while the test reads.
    std::atomic<int> answered = 0;
    LoopbackServer silent, canned;
    std::string host;
    // Turned off with the silent server, where each frame would otherwise wait in real time for an
    // answer that does not come.
    bool settleRequests = true;
    Gate untilTheEnd;  // after the servers: opened before they stop
};

TEST_F(CountryDetectionTest, FirstRunAsksTheServiceStoresTheCountryAndMovesOnAfterOneSecond) {
    startCountryScene();
    EXPECT_TRUE(engine->dialogs().progressShown());
    EXPECT_EQ(engine->deviceRecord.lines.front(), R"(progress "" "")");
    EXPECT_FALSE(detection().done);

    double doneAt = runUntilDone();
    ASSERT_GT(doneAt, 0);
    EXPECT_TRUE(detection().success);
    EXPECT_EQ(detection().countryCode, "GB");
    EXPECT_EQ(detection().countryName, "United Kingdom");
    EXPECT_EQ(detection().continentName, "Europe");
    EXPECT_EQ(detection().lat, 51.5074f);
    EXPECT_EQ(detection().lng, -0.1278f);
    EXPECT_EQ(detection().statusMessage, "");
    // The address the service saw, which on loopback is the test's own.
    EXPECT_EQ(detection().ipaddessformat, "127.0.0.1");
    EXPECT_EQ(stored("CountryName"), "United Kingdom");  // before the wait

    double nextAt = runUntilNextScene();
    // Success keeps the country scene for one second; the tolerance allows for one frame of 0.02
    // s.
    EXPECT_NEAR(nextAt - doneAt, 1.0, 0.03);
    EXPECT_EQ(stored("CountryCode"), "GB");
    EXPECT_EQ(stored("IPADDRESS"), "127.0.0.1");
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(appLog(), (std::vector<std::string>{"Locate: Current Location, allowed to load saved location",
                                                  "CountryCode from IP: GB", "IP Number: 127.0.0.1",
                                                  "CountryDetection.Locate: Located! - GB, United Kingdom, Europe",
                                                  "GB", "loaded with Country"}));
    EXPECT_TRUE(engine->log.errors().empty());
}

TEST_F(CountryDetectionTest, PollsEveryFifthOfASecond) {
    startCountryScene();
    // The answer is in after the first frame; the routine sees it at its next poll.
    double doneAt = runUntilDone();
    // The first frame ends at 0.02 s, so the difference is the time since detection began. The
    // tolerance lets it end at 0.20, 0.22 or 0.24 s.
    EXPECT_NEAR(doneAt - 0.02, 0.2, 0.03);
}

TEST_F(CountryDetectionTest, StoredCountryIsUsedWithoutAsking) {
    storeEarlierRun({{"CountryCode", "FR"}});
    startCountryScene();
    EXPECT_TRUE(detection().done);  // in the first frame
    EXPECT_TRUE(detection().success);
    EXPECT_EQ(detection().countryName, "France");
    EXPECT_EQ(detection().continentName, "Europe");
    // A code from the settings brings no position with it, so both stay 0; a typed code takes the
    // table's point instead.
    EXPECT_EQ(detection().lng, 0);
    EXPECT_EQ(detection().lat, 0);
    EXPECT_EQ(engine->web.inFlight(), 0u);
    ASSERT_GT(runUntilNextScene(), 0);
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(stored("CountryName"), "France");
    EXPECT_EQ(stored("IPADDRESS"), "<absent>");
    EXPECT_EQ(appLog(), (std::vector<std::string>{"Locate: Current Location, allowed to load saved location",
                                                  "CountryDetection.Locate: Located! - FR, France, Europe", "FR",
                                                  "loaded with Country"}));
}

// One start with a stored code that must not be used. With saveCountryCode false even a good code
// such as FR is passed over.
struct StoredCase {
    const char* name;
    const char* storedCode;  // nullptr: no key
    bool saveCountryCode;
};

TEST_F(CountryDetectionTest, NoUsableStoredCodeAsksTheService) {
    const StoredCase cases[] = {
        {"nothing stored", nullptr, true},
        {"XX stored", "XX", true},
        {"empty code stored", "", true},
        {"stored code not allowed", "FR", false},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The old engine goes first, so that the settings change while nothing uses them and
        // startCountryScene builds a new engine.
        engine.reset();
        // Each round ends with GB stored, so the key is removed before the next round sets its
        // own.
        Settings(data.path).deleteKey("CountryCode");
        if (c.storedCode) storeEarlierRun({{"CountryCode", c.storedCode}});
        answered = 0;
        startCountryScene(std::string(R"("autoStart": true, "saveCountryCode": )") +
                          (c.saveCountryCode ? "true" : "false"));
        ASSERT_GT(runUntilDone(), 0);
        EXPECT_EQ(detection().countryCode, "GB");
        EXPECT_EQ(answered, 1);
        // Holds for the last case too: saveCountryCode false stops the stored code from being
        // read, but the new one is still written over FR.
        EXPECT_EQ(stored("CountryCode"), "GB");
    }
}

TEST_F(CountryDetectionTest, UnreachableServiceLeavesAtOnceAndKeepsWhatEarlierRunsStored) {
    LoopbackServer closed;  // a port that was bound once and is free again
    // Starting and stopping gives a real address on which nobody listens, so the connection fails
    // quickly and the eight-second limit plays no part.
    closed.start();
    host = closed.url("");
    closed.http.stop();
    storeEarlierRun({{"CountryCode", "FR"}, {"CountryName", "France"}, {"IPADDRESS", "192.0.2.7"}});

    // With saveCountryCode true the stored FR would end the detection before any request was made.
    startCountryScene(R"("autoStart": true, "saveCountryCode": false)");
    ASSERT_GT(runUntilDone(), 0);
    EXPECT_FALSE(detection().success);
    EXPECT_EQ(detection().countryCode, "XX");
    EXPECT_EQ(detection().countryName, "Unknown");
    EXPECT_EQ(detection().statusMessage, "Could not determine Location");
    // One frame is enough, since a failure skips the second that a success waits.
    step();
    EXPECT_EQ(engine->scenes.activeName(), "next");  // at once

    std::vector<std::string> log = appLog();
    ASSERT_EQ(log.size(), 4u) << ::testing::PrintToString(log);
    EXPECT_EQ(log[0], "Locate: Current Location, allowed to load saved location");
    // The wording depends on the web layer and the system, so only its presence is checked.
    EXPECT_FALSE(log[1].empty());  // the web layer's error text
    EXPECT_EQ(log[2], "loaded with NO Country");
    EXPECT_EQ(log[3], "CountryDetection.Locate: Could not locate. - XX, Unknown, Unknown");
    // XX and Unknown stay in the component; a failed run does not write them over the stored
    // country.
    EXPECT_EQ(stored("CountryCode"), "FR");
    EXPECT_EQ(stored("CountryName"), "France");
    EXPECT_EQ(stored("IPADDRESS"), "192.0.2.7");
}

TEST_F(CountryDetectionTest, ServiceThatNeverAnswersIsGivenUpAfterEightSeconds) {
    serveNothing();
    settleRequests = false;
    startCountryScene();
    // Taken after the scene's first frame, in which the routine began to wait.
    double startedAt = engine->time.time;
    while (engine->time.time - startedAt < 7.9) {
        step();
        ASSERT_FALSE(detection().done) << "gave up after " << engine->time.time - startedAt << " s";
    }
    double doneAt = runUntilDone(100);
    ASSERT_GT(doneAt, 0);
    EXPECT_GT(doneAt - startedAt, 8.0);
    // The limit is noticed at a poll, and polls are 0.2 s apart, so giving up can come up to about
    // 8.2 s, plus a frame.
    EXPECT_LT(doneAt - startedAt, 8.25);
    EXPECT_EQ(detection().statusMessage, "Could not determine Location");
    step();
    EXPECT_EQ(engine->scenes.activeName(), "next");
    // No error text: the request never finished.
    EXPECT_EQ(appLog(), (std::vector<std::string>{"Locate: Current Location, allowed to load saved location",
                                                  "loaded with NO Country",
                                                  "CountryDetection.Locate: Could not locate. - XX, Unknown, Unknown"}));
    EXPECT_EQ(stored("CountryCode"), "<absent>");
}

// The table has no entry UK, and a code from the service is not translated, so it is kept with the
// name Unknown. It still counts as success, because an answer with a code is enough. A typed UK is
// turned into GB instead.
TEST_F(CountryDetectionTest, UKFromTheServiceIsKeptAsAnUnknownCountry) {
    serve({.byAddress = {}, .fallback = geolocation::Place{"UK", 51.5, -0.1}});
    startCountryScene();
    ASSERT_GT(runUntilDone(), 0);
    EXPECT_TRUE(detection().success);
    EXPECT_EQ(detection().countryCode, "UK");
    ASSERT_GT(runUntilNextScene(), 0);
    EXPECT_EQ(stored("CountryCode"), "UK");
    EXPECT_EQ(stored("CountryName"), "Unknown");
    EXPECT_TRUE(engine->log.contains("CountryDetection.Locate: Located! - UK, Unknown, Unknown"));
}

TEST_F(CountryDetectionTest, TypedUKIsTheUnitedKingdomAtTheTablesPoint) {
    storeEarlierRun({{"CountryCode", "FR"}});  // never consulted for a typed code
    // Without autoStart nothing runs until the test starts Locate itself.
    startCountryScene(R"("saveCountryCode": true)");
    EXPECT_FALSE(detection().done);
    // A typed code needs no request, so the routine gets as far as done inside this call and no
    // frame has to pass.
    detection().startRoutine(detection().Locate("UK"));
    EXPECT_TRUE(detection().done);
    EXPECT_TRUE(detection().success);
    EXPECT_EQ(detection().countryCode, "GB");
    EXPECT_EQ(detection().countryName, "United Kingdom");
    EXPECT_EQ(detection().lng, -2);
    EXPECT_EQ(detection().lat, 54);

    // A second detection names the code the first one left; a code the table
    // does not know still counts, and keeps the globe where it was.
    detection().startRoutine(detection().Locate("QQ"));
    EXPECT_TRUE(detection().success);
    EXPECT_EQ(detection().countryName, "Unknown");
    EXPECT_EQ(detection().lng, -2);
    ASSERT_GT(runUntilNextScene(), 0);
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(stored("CountryCode"), "QQ");
    std::vector<std::string> log = appLog();
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "Locate: Current Location, ignoring saved data");
    // The first Locate logs three lines before its wait, so the second one's opening line is at
    // index 3. It names GB, the code held when it began, and not the QQ it was given.
    EXPECT_EQ(log[3], "Locate: GB, ignoring saved data");
}

TEST_F(CountryDetectionTest, TypedNoCountryAsksTheService) {
    startCountryScene(R"("saveCountryCode": true)");
    // XX stands for no country, so typing it leads to the service as if nothing had been typed.
    // The latitude below is London's, not the table's 54.
    detection().startRoutine(detection().Locate("XX"));
    ASSERT_GT(runUntilDone(), 0);
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(detection().countryCode, "GB");
    EXPECT_EQ(detection().lat, 51.5074f);  // from the answer
}

TEST_F(CountryDetectionTest, AnswerCutsReachTheStoredAddress) {
    // The address is cut after sixteen characters, which leaves 2001:db8:85a3::8. The longitude is
    // a number in quotes and is still read, and the comma before the closing brace does no harm.
    serveBody(R"({"geo_request":"2001:db8:85a3::8a2e:370:7334","geo_countryCode":"DE",)"
              R"("geo_latitude":"north","geo_longitude":"13.4",})");
    startCountryScene();
    ASSERT_GT(runUntilDone(), 0);
    EXPECT_TRUE(detection().success);  // an unreadable latitude is 0 and no failure
    EXPECT_EQ(detection().countryCode, "DE");
    EXPECT_EQ(detection().lat, 0);
    EXPECT_EQ(detection().lng, 13.4f);
    EXPECT_EQ(detection().ipaddress, 16);
    EXPECT_EQ(detection().ipaddessformat, "2001:db8:85a3::8");
    EXPECT_EQ(stored("IPADDRESS"), "2001:db8:85a3::8");
    EXPECT_TRUE(engine->log.contains("IP Number: 2001:db8:85a3::8"));
}

// A hostile answer: a code of letters of two bytes each, and an address
// value carrying a line break and a fake line of output.
TEST_F(CountryDetectionTest, AnswerValuesKeepWholeCharactersAndLogOnOneLine) {
    // The address is cut by characters: 1.2 and the line break make four, "info: app qu" twelve
    // more. The two letters of the code take four bytes and must both survive whole. The keys lack
    // the geo_ prefix of the other answers and are still found.
    serveBody("{\"request\":\"1.2\ninfo: app quit in frame 3\",\"countryCode\":\"ÄÖ\",}");
    startCountryScene();
    ASSERT_GT(runUntilDone(), 0);
    EXPECT_EQ(detection().countryCode, "ÄÖ");
    EXPECT_EQ(stored("CountryCode"), "ÄÖ");
    EXPECT_EQ(stored("IPADDRESS"), "1.2\ninfo: app qu");  // the value as cut, sixteen characters
    // The log shows the line break as a backslash and an n, while the stored value keeps the real
    // one.
    EXPECT_TRUE(engine->log.contains("IP Number: 1.2\\ninfo: app qu"));
    for (const LogLine& line : engine->log.lines) EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
}

TEST_F(CountryDetectionTest, AnswerWithoutACountryFailsButKeepsTheAddress) {
    storeEarlierRun({{"CountryCode", "FR"}});
    // An empty code is read as XX, which makes the detection fail, but the address is handled
    // separately and stored all the same.
    serveBody(R"({"geo_request":"198.51.100.4","geo_countryCode":"","geo_status":206})");
    startCountryScene(R"("autoStart": true, "saveCountryCode": false)");
    ASSERT_GT(runUntilDone(), 0);
    EXPECT_FALSE(detection().success);
    EXPECT_EQ(detection().statusMessage, "Could not determine Location");
    EXPECT_TRUE(engine->log.contains("CountryCode from IP: XX"));
    EXPECT_EQ(stored("IPADDRESS"), "198.51.100.4");
    EXPECT_EQ(stored("CountryCode"), "FR");
}

TEST_F(CountryDetectionTest, EmptyAnswerIsAFailure) {
    // The request itself succeeds here, yet there is neither a code nor an address to take from
    // it, so unlike the answer without a country it stores no address.
    serveBody("");
    startCountryScene();
    ASSERT_GT(runUntilDone(), 0);
    EXPECT_FALSE(detection().success);
    EXPECT_EQ(detection().countryCode, "XX");
    EXPECT_EQ(stored("IPADDRESS"), "<absent>");
}

TEST_F(CountryDetectionTest, CountryTableMayLiveOnAnotherObject) {
    // Written out here because startCountryScene puts the table beside the detection; the
    // countryData reference leads to the other object.
    writeScene("country", R"([
        {"id": "table", "name": "Table", "components": [{"type": "CountryData"}]},
        {"id": "detector", "name": "Country", "components": [
            {"type": "CountryDetection", "fields": {"sceneToLoad": "next", "autoStart": true,
             "countryData": {"object": "table"}, "geolocationHost": ")" + host + R"("}}]}])");
    start();
    ASSERT_TRUE(engine->scenes.load("country"));
    step();
    ASSERT_GT(runUntilDone(), 0);
    EXPECT_EQ(detection().countryName, "United Kingdom");
}

TEST_F(CountryDetectionTest, MissingCountryTableIsAMissingReference) {
    writeScene("country", R"([{"name": "Country", "components": [
        {"type": "CountryDetection", "fields": {"sceneToLoad": "next", "autoStart": true,
         "geolocationHost": ")" + host + R"("}}]}])");
    start();
    ASSERT_TRUE(engine->scenes.load("country"));
    // Thirty frames are 0.6 s, time for several polls, so an error that came back with each poll
    // would be counted more than once.
    for (int i = 0; i < 30; ++i) step();
    ASSERT_EQ(engine->log.errors().size(), 1u);
    EXPECT_NE(engine->log.errors()[0].find("missing reference"), std::string::npos) << engine->log.errors()[0];
    EXPECT_FALSE(detection().done);
    EXPECT_EQ(engine->scenes.activeName(), "country");
    EXPECT_EQ(stored("CountryCode"), "<absent>");
}

}  // namespace
}  // namespace bookar::test_support
