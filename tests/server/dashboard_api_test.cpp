// The dashboard's totals API over HTTP on loopback: the sums per page,
// country, day and week under every filter, as JSON and CSV, and the
// queries it refuses.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include "server/dashboard_fixture.h"

namespace bookar::test_support {
namespace {

using collector::GroupTotals;

// Each test gets a new fixture object from GoogleTest, and so its own server, port and database: a
// test may drop the table without harm to the next.
class DashboardApiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 2026-12-21 is a Monday, 2026-12-27 the Sunday of its week; the
        // week of 2026-12-28 runs into 2027.
        server.add("Earth", "Germany", "20261221080000", 125, 3, 1);
        // This row and the next are one second apart, on either side of the midnight between
        // Sunday and Monday, so a day or week limit that is off by a second moves one of them into
        // the wrong group.
        server.add("Earth", "France", "20261227235959", 60, 1, 0);
        server.add("Mars", "Germany", "20261228000000", 3725, 2, 2);
        // Stored after rows of later dates, so the ascending days expected below cannot come from
        // the order of storing.
        server.add("Mars", "", "20261223120000", 10, 1, 0);
        server.add("Earth", "Germany", "20270101093000", 5, 1, 0);
    }

    // Takes the query already encoded. A failed request is recorded as a failure as well as
    // returned as no rows, so a case that expects no rows cannot pass on an error.
    std::vector<GroupTotals> rows(const std::string& query) {
        auto answer = client.Get("/api/totals?" + query);
        if (!answer || answer->status != 200) {
            ADD_FAILURE() << query << ": " << (answer ? answer->body : "no answer");
            return {};
        }
        EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json");
        std::vector<GroupTotals> found;
        // Kept in a variable because the loop walks a reference into it; before C++23, a temporary
        // parsed in the loop's head would be gone before the first row.
        const nlohmann::json body = nlohmann::json::parse(answer->body);
        for (const auto& row : body.at("rows"))
            found.push_back({row.at("key"), row.at("requests"), row.at("openings"), row.at("seconds"),
                             row.at("shares")});
        return found;
    }

    DashboardServer server{std::nullopt};
    httplib::Client client{"127.0.0.1", server.port};
};

TEST_F(DashboardApiTest, SumsEachGroupingUnderEachFilter) {
    struct Case {
        std::string query;
        std::vector<GroupTotals> expected;  // key, requests, openings, seconds, shares
    };
    // Vectors compare element by element, so the order counts too: keys ascend and the empty
    // country comes first. Earth's 190 seconds are 125 + 60 + 5. A week's key is its Monday even
    // when the filter leaves that day out, as with 2026-12-27 alone. Page names match by exact
    // case, and one that matches nothing gives no rows, not an error.
    const Case cases[] = {
        {"by=page", {{"Earth", 3, 5, 190, 1}, {"Mars", 2, 3, 3735, 2}}},
        {"by=country", {{"", 1, 1, 10, 0}, {"France", 1, 1, 60, 0}, {"Germany", 3, 6, 3855, 3}}},
        {"by=day",
         {{"2026-12-21", 1, 3, 125, 1},
          {"2026-12-23", 1, 1, 10, 0},
          {"2026-12-27", 1, 1, 60, 0},
          {"2026-12-28", 1, 2, 3725, 2},
          {"2027-01-01", 1, 1, 5, 0}}},
        {"by=week", {{"2026-12-21", 3, 5, 195, 1}, {"2026-12-28", 2, 3, 3730, 2}}},
        {"by=day&page=Earth&country=Germany", {{"2026-12-21", 1, 3, 125, 1}, {"2027-01-01", 1, 1, 5, 0}}},
        // An empty country is the requests sent before any country was found.
        {"by=page&country=", {{"Mars", 1, 1, 10, 0}}},
        // Both days are included, whatever the time of day.
        {"by=page&from=2026-12-23&to=2026-12-28", {{"Earth", 1, 1, 60, 0}, {"Mars", 2, 3, 3735, 2}}},
        {"by=week&from=2026-12-27&to=2026-12-27", {{"2026-12-21", 1, 1, 60, 0}}},
        {"by=country&from=2027-01-01", {{"Germany", 1, 1, 5, 0}}},
        {"by=day&to=2026-12-21", {{"2026-12-21", 1, 3, 125, 1}}},
        {"by=page&page=Venus", {}},
        {"by=page&page=earth", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(rows(c.query), c.expected) << c.query;
}

TEST_F(DashboardApiTest, TheSumsPerPageAndCountryAreThoseOfTotals) {
    // Adds up the store's own rows per marker as a second way to the same sums. The map keeps its
    // keys sorted, which is the order the API must answer in.
    std::map<std::string, GroupTotals> perPage;
    for (const collector::MarkerTotals& row : server.store.totals()) {
        GroupTotals& sum = perPage[row.marker];
        sum.key = row.marker;
        sum.requests += row.requests, sum.openings += row.openings, sum.seconds += row.seconds,
            sum.shares += row.shares;
    }
    std::vector<GroupTotals> expected;
    for (const auto& [marker, sum] : perPage) expected.push_back(sum);
    EXPECT_EQ(rows("by=page"), expected);
}

TEST_F(DashboardApiTest, RefusesQueriesItCannotAnswerExactly) {
    const char* queries[] = {
        "",                                      // no grouping
        "by=month",                              //
        "by=page&contry=Germany",                // a misspelt filter would show everything
        "by=page&page=Earth&page=Mars",          //
        "by=page&from=2026-02-30",               // no such day
        "by=page&from=2026-1-01",                //
        "by=page&to=20261221",                   //
        "by=page&from=2026-12-28&to=2026-12-21", // an empty range by mistake
        "by=page&format=xml",                    //
        "by=page&page=%zz",                      //
    };
    for (const char* query : queries) {
        auto answer = client.Get(std::string("/api/totals?") + query);
        ASSERT_TRUE(answer) << query;
        EXPECT_EQ(answer->status, 400) << query;
        EXPECT_TRUE(answer->body.starts_with("bad request: ")) << query << ": " << answer->body;
    }
}

TEST_F(DashboardApiTest, AStoreThatFailsIsAServerError) {
    sqlite3* db = nullptr;
    // A second connection to the file the running server uses. The name must match the fixture's:
    // SQLite would create an empty file under another name, and the DROP would then fail for want
    // of the table.
    ASSERT_EQ(sqlite3_open((server.folder.path / "sessions.sqlite3").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE sessions", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    auto answer = client.Get("/api/totals?by=day");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 500);
    EXPECT_TRUE(answer->body.starts_with("server error: cannot sum the totals")) << answer->body;
}

TEST(DashboardCsv, WritesWhatTheTableShowsAndDisarmsFormulas) {
    DashboardServer server{std::nullopt};
    server.add("Earth", "", "20261221080000", 125, 3, 1);
    // Needs both treatments: the leading = gets an apostrophe before it, then the inner quotes are
    // doubled and the whole field is quoted. It comes first in the answer because = sorts before
    // the letters.
    server.add("=HYPERLINK(\"x\"), 1", "Germany", "20261221080000", 60, 1, 0);
    server.add("Mars; \"red\"", "Germany", "20261221080000", 7, 1, 0);
    httplib::Client client{"127.0.0.1", server.port};

    auto answer = client.Get("/api/totals?by=page&format=csv");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->get_header_value("Content-Type"), "text/csv; charset=utf-8");
    EXPECT_EQ(answer->get_header_value("Content-Disposition"), "attachment; filename=\"bookar-totals-by-page.csv\"");
    EXPECT_EQ(answer->body,
              "page,requests,openings,seconds,shares\r\n"
              "\"'=HYPERLINK(\"\"x\"\"), 1\",1,1,60,0\r\n"
              "Earth,1,3,125,1\r\n"
              "\"Mars; \"\"red\"\"\",1,1,7,0\r\n");

    // An empty country becomes an empty first field, so its line starts with the comma.
    answer = client.Get("/api/totals?by=country&page=Earth&format=csv");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, "country,requests,openings,seconds,shares\r\n,1,3,125,1\r\n");
}

}  // namespace
}  // namespace bookar::test_support
