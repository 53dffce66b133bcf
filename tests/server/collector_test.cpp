// The analytics collector: its query parsing, its verdicts over HTTP on
// loopback and what it stores.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include "analytics/session_request.h"
#include "server/collector/query_parameters.h"
#include "server/collector_fixture.h"

namespace bookar::test_support {
namespace {

using collector::parseQuery;
using collector::QueryError;
using collector::unescapeQueryText;

// The running collector accepts what is signed with this. One case below signs with another text
// to get a wrong hash.
constexpr const char* secret = collectorSecret;

TEST(CollectorQuery, UndoesTheEscaping) {
    struct Case {
        const char* escaped;
        std::string plain;
    };
    // "a%2bb" must give "a+b": a plus that comes out of an escape stays a plus and is not read as
    // a blank afterwards. The escapes come with small and capital digits, and "%00x" must keep its
    // NUL byte, hence the explicit length of 2.
    const Case cases[] = {
        {"Phone+S9", "Phone S9"},      {"a%2bb", "a+b"},         {"00%3a05%3a07", "00:05:07"},
        {"%C3%96sterreich", "Österreich"}, {"%00x", std::string("\0x", 2)}, {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(unescapeQueryText(c.escaped), c.plain) << c.escaped;
    // Four ways to break an escape: no digit after the percent sign, only one, two that are not
    // hexadecimal, and a good one followed by a bad one.
    for (const char* bad : {"%", "%4", "%zz", "a%g1"}) EXPECT_THROW(unescapeQueryText(bad), QueryError) << bad;
}

// Empty pieces between ampersands are skipped, and a name without "=" gets an empty value. The
// count of 3 matters, because an empty value alone would not tell a parameter that is there from
// one that is missing.
TEST(CollectorQuery, SplitsParametersAndRefusesRepeats) {
    auto parameters = parseQuery("&AppName=book+ar&&Country=&flag");
    EXPECT_EQ(parameters.size(), 3u);
    EXPECT_EQ(parameters["AppName"], "book ar");
    EXPECT_EQ(parameters["Country"], "");
    EXPECT_EQ(parameters["flag"], "");
    EXPECT_THROW(parseQuery("&Marker=Earth&Marker=Mars"), QueryError);
}

// The values are given by position. The timer is in seconds here and is sent as text: 3725 = 1 *
// 3600 + 2 * 60 + 5 becomes "01:02:05".
SessionValues marsValues() {
    return {"bookar", "Android", "Côte d'Ivoire", "UNKNOWN", "Mars", 3725.0f, 3, "Tablet 7 \"Pro\"",
            "20261223080000", 2};
}

// The address comes from sessionAddress() and not from the fixture's RequestFields, so this test
// fails if the two sides no longer agree on names, order, escaping or hash.
TEST_F(CollectorTest, AcceptsASignedRequestAndStoresEveryField) {
    auto answer = get(sessionAddress(server.addScoreURL(), marsValues(), secret));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, "accepted");
    auto rows = server.store.records();
    ASSERT_EQ(rows.size(), 1u);
    const collector::SessionRecord& row = rows[0];
    EXPECT_EQ(row.appName, "bookar");
    EXPECT_EQ(row.os, "Android");
    EXPECT_EQ(row.country, "Côte d'Ivoire");
    EXPECT_EQ(row.ip, "UNKNOWN");
    EXPECT_EQ(row.marker, "Mars");
    EXPECT_EQ(row.timer, "01:02:05");
    // Not a parameter of its own: the collector works it out from the timer's text, and the totals
    // are summed from it.
    EXPECT_EQ(row.timerSeconds, 3725);
    EXPECT_EQ(row.counter, 3);
    EXPECT_EQ(row.device, "Tablet 7 \"Pro\"");
    EXPECT_EQ(row.date, "20261223080000");
    EXPECT_EQ(row.shared, 2);
    EXPECT_EQ(row.hash, sessionHash(marsValues(), secret));
}

TEST_F(CollectorTest, AStoreThatFailsAnswersEveryRequestWithAServerError) {
    // A second connection to the file the store has open, used to remove the table from under it
    // while the collector runs.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((server.folder.path / "sessions.sqlite3").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE sessions", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    // The statements prepared at the start find their table gone, on the
    // first request and on every later one alike.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        auto answer = get(sessionAddress(server.addScoreURL(), marsValues(), secret));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 500);
        // Only the beginning is fixed, since what follows describes the particular failure. The
        // whole body is printed if the check fails.
        EXPECT_TRUE(answer->body.starts_with("server error: the totals could not be stored: ")) << answer->body;
    }
}

TEST_F(CollectorTest, APortInUseIsAClearError) {
    // Shares the running collector's store, as only bind() is under test. The port is still held
    // by that collector, so bind() has to throw and not leave a second one that never receives
    // anything.
    collector::Collector second(server.store, secret);
    EXPECT_THROW(second.bind("127.0.0.1", server.port), std::runtime_error);
}

// Changes the first occurrence only. If the text is not found the test fails, so a case cannot go
// on unnoticed with an address that was never altered. The check is an EXPECT because googletest's
// ASSERT macros need a function that returns void.
std::string replaceOnce(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // Still needed after the failed check, which does not return: replace() at npos would throw
    // std::out_of_range.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// A missing parameter and a wrong hash both give 403, and the body says which. A missing one is
// named even though the hash no longer fits either, so presence has to be checked first.
TEST_F(CollectorTest, RefusesMissingParametersAndWrongHashes) {
    const std::string genuine = sessionAddress(server.addScoreURL(), marsValues(), secret);
    // The same hash in capitals is not the hash the app sends.
    std::string upper = genuine;
    // The hash is the last parameter, so the loop runs from behind the 6 characters of "&hash=" to
    // the end. toupper is undefined for negative values, hence the cast to unsigned char.
    for (size_t i = upper.find("&hash=") + 6; i < upper.size(); ++i)
        upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper[i])));
    struct Case {
        std::string name, address, body;
    };
    // In a query "+" stands for a blank and "%2b" for a plus, so the second case sends another
    // device name under the old hash. It would pass if the collector mixed the two up.
    std::vector<Case> cases = {
        {"tampered counter", replaceOnce(genuine, "&Counter=3&", "&Counter=30&"), "refused: wrong hash"},
        {"blank turned into a plus", replaceOnce(genuine, "Tablet+7", "Tablet%2b7"), "refused: wrong hash"},
        {"another secret", sessionAddress(server.addScoreURL(), marsValues(), "Sh4red!Kez"), "refused: wrong hash"},
        {"hash cut short", genuine.substr(0, genuine.size() - 1), "refused: wrong hash"},
        {"hash in capitals", upper, "refused: wrong hash"},
    };
    for (const char* name : {"AppName", "OS", "Country", "IP", "Marker", "Timer", "Counter", "Device", "Date",
                             "Shared", "hash"}) {
        // The ampersand and the equals sign keep a short name such as IP from matching inside
        // another name or a value.
        const std::string key = std::string("&") + name + "=";
        const size_t at = genuine.find(key);
        const size_t end = genuine.find('&', at + 1);
        // Keeps what stands before the parameter and what starts at the next ampersand, so
        // "&Counter=3&Device=" becomes "&Device=". The hash has no ampersand after it, and then
        // nothing follows.
        cases.push_back({std::string("without ") + name,
                         genuine.substr(0, at) + (end == std::string::npos ? "" : genuine.substr(end)),
                         std::string("refused: missing parameter ") + name});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto answer = get(c.address);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 403);
        EXPECT_EQ(answer->body, c.body);
    }
    EXPECT_TRUE(server.store.records().empty());
}

// The first two cases keep the hash of the unaltered request and still get 400, so a malformed
// query is reported before the hash is looked at.
TEST_F(CollectorTest, MalformedQueriesAndNumbersAreBadRequests) {
    const std::string genuine = sessionAddress(server.addScoreURL(), marsValues(), secret);
    // Signed as the app would sign them, but numbers the app never writes.
    auto signedWith = [&](const std::string& timer, const std::string& counter) {
        RequestFields fields;
        fields.timer = timer;
        fields.counter = counter;
        return requestAddress(server.addScoreURL(), fields, fields.hash());
    };
    struct Case {
        const char* name;
        std::string address, body;
    };
    const Case cases[] = {
        {"bad escape", replaceOnce(genuine, "&Marker=Mars", "&Marker=Mars%zz"),
         "bad request: malformed query: a \"%\" not followed by two hexadecimal digits"},
        {"parameter twice", genuine + "&Marker=Earth",
         "bad request: malformed query: the parameter Marker is given more than once"},
        {"timer in seconds", signedWith("7s", "1"), "bad request: Timer is not hours:minutes:seconds"},
        {"minutes past 59", signedWith("00:60:00", "1"), "bad request: Timer is not hours:minutes:seconds"},
        {"counter not a number", signedWith("00:00:07", "x1"), "bad request: Counter is not a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto answer = get(c.address);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 400);
        EXPECT_EQ(answer->body, c.body);
    }
    EXPECT_TRUE(server.store.records().empty());
}

TEST_F(CollectorTest, SumsTotalsPerMarkerAndCountry) {
    // The copies below keep this date. They are still stored as requests of their own, because the
    // country differs in one and timer, counter and shares differ in the other.
    SessionValues earthDE{"bookar", "Android", "Germany", "1.2.3.4", "Earth", 14.0f, 2, "Phone", "20261223080000", 1};
    SessionValues earthFR = earthDE;
    earthFR.countryName = "France";
    SessionValues earthDE2 = earthDE;
    earthDE2.timer = 100.0f;
    earthDE2.counter = 5;
    earthDE2.shared = 0;
    for (const SessionValues& values : {earthDE, earthFR, earthDE2}) {
        auto answer = get(sessionAddress(server.addScoreURL(), values, secret));
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->status, 200);
    }
    auto totals = server.store.totals();
    // Must end the test on another size, since the lines below index both rows. France comes first
    // because rows of one marker are sorted by country.
    ASSERT_EQ(totals.size(), 2u);
    EXPECT_EQ(totals[0].country, "France");
    EXPECT_EQ(totals[0].seconds, 14);
    EXPECT_EQ(totals[1].marker, "Earth");
    EXPECT_EQ(totals[1].country, "Germany");
    // Two requests from Germany: 2 + 5 = 7 openings, 14 + 100 = 114 seconds and 1 + 0 = 1 share.
    // France's request has the same marker and must not be added in.
    EXPECT_EQ(totals[1].requests, 2);
    EXPECT_EQ(totals[1].openings, 7);
    EXPECT_EQ(totals[1].seconds, 114);
    EXPECT_EQ(totals[1].shares, 1);
}

}  // namespace
}  // namespace bookar::test_support
