// The collector's store on each of its databases, a SQLite file and a
// PostgreSQL server of the test's own, from one table of cases: the same
// rows, outcomes and sums from both.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/collector/session_store.h"
#include "server/postgres_server.h"
#include "support/temp_folder.h"

namespace bookar::test_support {
namespace {

using collector::AddOutcome;
using collector::GroupTotals;
using collector::MarkerTotals;
using collector::SessionRecord;
using collector::SessionStore;
using collector::TotalsGrouping;
using collector::TotalsQuery;

// The parameter StoreTest runs with. Both database() and the name generator at the end of the
// suite treat whatever is not sqlite as PostgreSQL, so a third kind needs a branch in each.
enum class Kind { sqlite, postgres };

// googletest builds a new fixture object for each test and kind, so no rows carry over from one
// test to the next. Both the database and the store are made on first use.
class StoreTest : public ::testing::TestWithParam<Kind> {
protected:
    // A fresh database of the kind under test; each call names the same one.
    const std::string& database() {
        // An empty string means that no database has been made yet. The address is kept
        // afterwards, which is what lets a test open a second SessionStore on the same rows. Only
        // the chosen branch is evaluated, so the SQLite runs do not call sharedPostgres() here.
        if (database_.empty())
            database_ = GetParam() == Kind::sqlite ? (folder_.path / "sessions.sqlite3").string()
                                                   : sharedPostgres().address(sharedPostgres().createDatabase());
        return database_;
    }
    // Opens the store on the first call and returns the same one later. Nothing guards that first
    // call, so a test with threads has to make it before starting them.
    SessionStore& store() {
        if (!store_) store_ = std::make_unique<SessionStore>(database());
        return *store_;
    }

private:
    // Declared before store_ and so destroyed after it: the store is gone before the folder that
    // holds its SQLite file.
    TempFolder folder_;
    std::string database_;
    std::unique_ptr<SessionStore> store_;
};

// Builds a record straight for the store, past the collector's checks, which lets tests use values
// no request could carry, such as a counter of INT64_MAX.
SessionRecord record(const std::string& marker, const std::string& country, const std::string& date,
                     int64_t counter, int64_t seconds, int64_t shared) {
    // The members are filled by position, and the seconds come before the counter here, the other
    // way round from this function's parameters. Both are int64_t, so the compiler would not
    // notice a swap.
    SessionRecord r{"bookar", "Android", country, "93.184.216.34", marker, "", seconds, counter,
                    "Tablet 7 \"Pro\"", date, shared, ""};
    r.timer = "00:00:00";  // what the sums read is timerSeconds
    // Made of marker, country, date and counter only, for example "EarthGermany202612230800002".
    // Two records that differ just in seconds or shares get the same hash, and the second is then
    // not stored.
    r.hash = marker + country + date + std::to_string(counter);
    return r;
}

TEST_P(StoreTest, KeepsEveryFieldAndTellsRepeatsFromTakenHashes) {
    // 3725 seconds are the 01:02:05 set as the timer below. The apostrophe in the country, like
    // the quotes and the SQL in the device, must come back as plain text.
    SessionRecord first = record("Mars", "Côte d'Ivoire", "20261223080000", 3, 3725, 2);
    first.timer = "01:02:05";
    first.device = "Tablet 7 \"Pro\"; DROP TABLE sessions; --";
    // Copied after timer and device are set, so it differs from first in the counter alone. The
    // hash was fixed inside record() and does not follow the new counter, which is just the
    // conflict wanted here.
    SessionRecord sameHash = first;
    sameHash.counter = 4;
    const SessionRecord second = record("Earth", "", "20261224090000", 1, 4, 0);

    EXPECT_EQ(store().add(first), AddOutcome::stored);
    EXPECT_EQ(store().add(first), AddOutcome::repeat);
    EXPECT_EQ(store().add(sameHash), AddOutcome::hashTaken);
    EXPECT_EQ(store().add(second), AddOutcome::stored);
    EXPECT_EQ(store().records(), (std::vector<SessionRecord>{first, second}));
    // Opened again, the schema is found as made and the rows are kept.
    EXPECT_EQ(SessionStore(database()).records(), (std::vector<SessionRecord>{first, second}));
}

// Bytewise order puts the empty country first, "Germany" before "Österreich", whose first byte is
// 0xC3, and "Earth" before "earth". A database sorting by the rules of a language could order them
// otherwise, and the two kinds would then disagree.
TEST_P(StoreTest, SumsPerMarkerAndCountrySortedBytewise) {
    for (const SessionRecord& r : {record("Earth", "Germany", "20261223080000", 2, 14, 1),
                                   record("earth", "Germany", "20261223080000", 1, 5, 0),
                                   record("Earth", "Österreich", "20261223080000", 1, 7, 0),
                                   record("Earth", "Germany", "20261224080000", 5, 100, 0),
                                   record("Earth", "", "20261223080000", 1, 9, 3)})
        ASSERT_EQ(store().add(r), AddOutcome::stored);
    // After marker and country come requests, openings, seconds and shares. Germany's row for
    // "Earth" adds two records: 2 + 5 = 7 openings, 14 + 100 = 114 seconds and 1 + 0 = 1 share.
    EXPECT_EQ(store().totals(), (std::vector<MarkerTotals>{{"Earth", "", 1, 1, 9, 3},
                                                           {"Earth", "Germany", 2, 7, 114, 1},
                                                           {"Earth", "Österreich", 1, 1, 7, 0},
                                                           {"earth", "Germany", 1, 1, 5, 0}}));
}

TEST_P(StoreTest, SumsPast64BitsAreAnErrorNotATable) {
    SessionRecord big = record("Earth", "Germany", "20261223080000", INT64_MAX, 1, 0);
    ASSERT_EQ(store().add(big), AddOutcome::stored);
    // Without another hash the second add would be a repeat and store nothing, and a single
    // INT64_MAX still fits the sum.
    big.hash += "again";
    ASSERT_EQ(store().add(big), AddOutcome::stored);
    // Written out instead of EXPECT_THROW because the message is checked as well. An exception of
    // another type is not caught here and fails the test.
    try {
        store().totals();
        ADD_FAILURE() << "the sum overflowed silently";
    } catch (const collector::StoreError& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("cannot sum the totals: ")) << e.what();
    }
}

// A query and the rows it must give.
struct TotalsCase {
    const char* name;
    // The grouping, then the filters for marker, country, first day and last day. An empty {}
    // leaves a filter off, whereas "" as the country asks for the rows that have no country.
    TotalsQuery query;
    // The group's key, then requests, openings, seconds and shares, in the order the store must
    // return the rows.
    std::vector<GroupTotals> rows;
};

TEST_P(StoreTest, FiltersAndGroupsTheTotals) {
    // Wednesday 23 and Thursday 24 December, Monday 28 December 2026.
    for (const SessionRecord& r : {record("Earth", "Germany", "20261223080000", 2, 10, 1),
                                   record("Earth", "France", "20261224235959", 3, 20, 0),
                                   record("Mars", "Germany", "20261228000000", 4, 30, 2),
                                   record("Mars", "", "20261221120000", 1, 40, 0)})
        ASSERT_EQ(store().add(r), AddOutcome::stored);
    // The week from Monday 21 December takes in the records of the 21st, 23rd and 24th: 2 + 3 + 1
    // = 6 openings and 10 + 20 + 40 = 70 seconds. The record at 23:59:59 on the 24th checks that
    // the last day of a range counts to its end.
    const TotalsCase cases[] = {
        {"per marker", {TotalsGrouping::marker, {}, {}, {}, {}}, {{"Earth", 2, 5, 30, 1}, {"Mars", 2, 5, 70, 2}}},
        {"per country", {TotalsGrouping::country, {}, {}, {}, {}},
         {{"", 1, 1, 40, 0}, {"France", 1, 3, 20, 0}, {"Germany", 2, 6, 40, 3}}},
        {"per day of one marker", {TotalsGrouping::day, "Earth", {}, {}, {}},
         {{"2026-12-23", 1, 2, 10, 1}, {"2026-12-24", 1, 3, 20, 0}}},
        {"per week, from Monday", {TotalsGrouping::week, {}, {}, {}, {}},
         {{"2026-12-21", 3, 6, 70, 1}, {"2026-12-28", 1, 4, 30, 2}}},
        {"days in range, both ends included", {TotalsGrouping::marker, {}, {}, "2026-12-23", "2026-12-24"},
         {{"Earth", 2, 5, 30, 1}}},
        {"no country yet", {TotalsGrouping::marker, {}, "", {}, {}}, {{"Mars", 1, 1, 40, 0}}},
        {"nothing matches", {TotalsGrouping::day, "Venus", {}, {}, {}}, {}},
    };
    for (const TotalsCase& c : cases) EXPECT_EQ(store().totals(c.query), c.rows) << c.name;
}

// Texts no stored request can hold, and days at the ends of the calendar:
// the databases would compare, cut and count them each their own way.
TEST_P(StoreTest, AnswersAtTheEdgesOfTextsAndDaysAlike) {
    // Saturday 1 and Monday 3 January of the year 0000, Friday 31 December 9999.
    for (const SessionRecord& r : {record("a", "Germany", "00000101080000", 1, 10, 0),
                                   record("étoile", "Côte d'Ivoire", "00000103120000", 2, 20, 1),
                                   record("a", "", "99991231235959", 3, 30, 0)})
        ASSERT_EQ(store().add(r), AddOutcome::stored);
    // 1 January of the year 0000 is a Saturday, so its week begins five days earlier, on 27
    // December of the year -0001. The texts with a NUL byte are given their length to keep it: if
    // a database cut them there, they would wrongly match "a" and "Germany". Text that is not
    // UTF-8 must match nothing, and not raise an error.
    const TotalsCase cases[] = {
        {"weeks from the Monday before the year 0000 to the last of 9999", {TotalsGrouping::week, {}, {}, {}, {}},
         {{"-0001-12-27", 1, 1, 10, 0}, {"0000-01-03", 1, 2, 20, 1}, {"9999-12-27", 1, 3, 30, 0}}},
        {"days of the years 0000 and 9999", {TotalsGrouping::day, {}, {}, {}, {}},
         {{"0000-01-01", 1, 1, 10, 0}, {"0000-01-03", 1, 2, 20, 1}, {"9999-12-31", 1, 3, 30, 0}}},
        {"a range in the year 0000", {TotalsGrouping::marker, {}, {}, "0000-01-01", "0000-01-02"},
         {{"a", 1, 1, 10, 0}}},
        {"a marker past a NUL byte is another", {TotalsGrouping::marker, std::string("a\0b", 3), {}, {}, {}}, {}},
        {"a country with a NUL byte", {TotalsGrouping::marker, {}, std::string("Germany\0", 8), {}, {}}, {}},
        {"a marker that is not UTF-8", {TotalsGrouping::marker, "\xff", {}, {}, {}}, {}},
        {"a country cut inside a character", {TotalsGrouping::marker, {}, "C\xc3", {}, {}}, {}},
        {"UTF-8 matched exactly", {TotalsGrouping::country, "étoile", {}, {}, {}}, {{"Côte d'Ivoire", 1, 2, 20, 1}}},
    };
    for (const TotalsCase& c : cases) {
        // A StoreError would otherwise end the test at the first case that throws. Caught here, it
        // is reported under the case's name and the rest still run.
        try {
            EXPECT_EQ(store().totals(c.query), c.rows) << c.name;
        } catch (const collector::StoreError& e) {
            ADD_FAILURE() << c.name << ": " << e.what();
        }
    }
}

// Two stores on one database stand for two collector processes: each
// distinct request is stored once whichever receives it, also when both
// receive it at the same moment.
TEST_P(StoreTest, TheDuplicateRuleHoldsAcrossStoresOfOneDatabase) {
    // Taken before the threads start, because the first call of store() creates the store.
    SessionStore& one = store();
    SessionStore other(database());
    const SessionRecord shared = record("Earth", "Germany", "20261223080000", 1, 5, 0);
    // Each of the 8 threads makes 10 rounds of two adds: 160 calls, which must leave 80 records of
    // the threads' own and the shared one.
    constexpr int threads = 8, each = 10;
    // Sized up front, with one inner vector per thread. Each thread appends to its own only, so no
    // lock is needed.
    std::vector<std::vector<AddOutcome>> outcomes(threads);
    {
        // The block ends by destroying the jthreads, which joins them. The outcomes may be read
        // only after that.
        std::vector<std::jthread> running;
        for (int t = 0; t < threads; ++t)
            running.emplace_back([&, t] {
                // Odd threads use one store and even threads the other, so adds meet both inside a
                // store and between the two.
                SessionStore& mine = t % 2 ? other : one;
                for (int i = 0; i < each; ++i) {
                    outcomes[t].push_back(mine.add(shared));
                    // t * each + i differs for each call, for example 34 for thread 3 in round 4.
                    // As the counter is part of the hash, none of these records can clash with
                    // another.
                    outcomes[t].push_back(mine.add(record("Mars", "France", "20261223080000", t * each + i, 1, 0)));
                }
            });
    }
    int sharedStored = 0;
    for (const std::vector<AddOutcome>& sent : outcomes)
        for (size_t i = 0; i < sent.size(); ++i) {
            // Each round appended the shared record's outcome first and its own record's second,
            // so even positions belong to the shared one. Changing the order of the two adds would
            // break this.
            if (i % 2 == 0) {
                // The values are identical each time, so losing the race must be reported as a
                // repeat. hashTaken would mean that the store saw the hash but not that the rest
                // matched.
                EXPECT_NE(sent[i], AddOutcome::hashTaken);
                sharedStored += sent[i] == AddOutcome::stored;
            } else {
                EXPECT_EQ(sent[i], AddOutcome::stored);
            }
        }
    EXPECT_EQ(sharedStored, 1);
    EXPECT_EQ(store().records().size(), size_t{threads * each + 1});
}

// The generator ends the test names in Sqlite or Postgres, where googletest would otherwise number
// them, so one database can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Databases, StoreTest, ::testing::Values(Kind::sqlite, Kind::postgres),
                         [](const auto& kind) { return kind.param == Kind::sqlite ? "Sqlite" : "Postgres"; });

}  // namespace
}  // namespace bookar::test_support
