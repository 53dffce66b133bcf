// The collector's promise, against the built program on each database: a
// request answered 200 is committed. Clients keep it busy until it is killed
// outright (no chance to close the database), and the reopened database
// holds every answered row. Several collectors on one PostgreSQL server keep
// one row per distinct request between them.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "analytics/session_request.h"
#include "server/collector/collector.h"
#include "server/collector/session_store.h"
#include "server/postgres_server.h"
#include "server/service_process.h"

namespace bookar::test_support {
namespace {

constexpr const char* secret = "K1ll-t3st!";

enum class Kind { sqlite, postgres };

// Runs each test once for each kind of database. The database is new for every test, so row counts
// start from zero.
class CollectorDurability : public ::testing::TestWithParam<Kind> {
protected:
    // The address is a file path for SQLite and a connection address for PostgreSQL. The
    // collectors and the later readers are given this same string.
    CollectorDurability() {
        folder.write("secret", secret);
        database = GetParam() == Kind::sqlite ? (folder.path / "sessions.sqlite3").string()
                                              : sharedPostgres().address(sharedPostgres().createDatabase());
    }
    // Port 0 lets the system choose a free port, which the clients read from the process; so two
    // collectors can run side by side.
    std::unique_ptr<ServiceProcess> serve() const {
        return std::make_unique<ServiceProcess>(
            "bookar-collector", std::vector<std::string>{"serve", "--database", database, "--port", "0",
                                                         "--secret-file", (folder.path / "secret").string()});
    }

    TempFolder folder;
    std::string database;
};

TEST_P(CollectorDurability, AKillDuringLoadLosesNoRowAnswered200) {
    const std::unique_ptr<ServiceProcess> serving = serve();
    ServiceProcess& collector = *serving;

    // Shared by all clients, so no two requests have the same counter and each has its own hash.
    // The size of `answered` is therefore the number of requests answered 200.
    std::atomic<int32_t> nextCounter = 1;
    std::mutex answeredMutex;
    std::set<std::string> answered;  // the hashes of the requests answered 200
    // Declared after everything the threads use: if the test ends early, these are destroyed
    // first, which asks them to stop and joins them.
    std::vector<std::jthread> clients;
    for (int c = 0; c < 8; ++c)
        clients.emplace_back([&](std::stop_token stop) {
            httplib::Client client("127.0.0.1", collector.port);
            // sessionAddress has already escaped the values; escaping them again would change what
            // arrives.
            client.set_url_encode(false);
            client.set_keep_alive(true);
            // Until the collector is gone: then every request fails.
            for (int failures = 0; failures < 3 && !stop.stop_requested();) {
                const SessionValues values{"bookar", "Android", "Germany", "127.0.0.1", "Earth", 60.0f,
                                           nextCounter++, "Desktop", "20261223080000", 0};
                httplib::Result answer =
                    client.Get(sessionAddress(std::string(collector::Collector::path) + "?", values, secret));
                if (!answer) {
                    ++failures;
                    continue;
                }
                // Noted after the answer has arrived, so a row committed just before the kill may
                // be stored without being listed here.
                if (answer->status == 200) {
                    std::lock_guard lock(answeredMutex);
                    answered.insert(sessionHash(values, secret));
                }
            }
        });
    // The clients go on sending after the 300th answer, so the kill falls in the middle of the
    // load.
    waitUntil(
        [&] {
            std::lock_guard lock(answeredMutex);
            return answered.size() >= 300;
        },
        "300 requests answered");
    // SIGKILL cannot be caught, so the collector gets no chance to flush or close anything.
    // `exited` is false because the process was ended by a signal.
    Finished killed = collector.stop(SIGKILL);
    EXPECT_FALSE(killed.exited);
    // Joins the clients; from here on `answered` is read without the lock.
    clients.clear();

    std::set<std::string> stored;
    // The database is opened anew in this process, so it shows what was committed and nothing that
    // the killed collector held in memory.
    for (const collector::SessionRecord& row : collector::SessionStore(database).records()) stored.insert(row.hash);
    std::vector<std::string> lost;
    // Finds hashes that were answered but not stored; both ranges must be sorted, as sets are.
    // Rows stored without an answer are allowed and not looked for.
    std::set_difference(answered.begin(), answered.end(), stored.begin(), stored.end(), std::back_inserter(lost));
    EXPECT_TRUE(lost.empty()) << lost.size() << " of " << answered.size() << " rows answered 200 are not stored";
}

// The collectors are separate processes and share nothing but the database, so a check in one
// collector's memory could not keep the row single.
TEST_P(CollectorDurability, ARequestSentToTwoCollectorsAtOnceIsStoredOnce) {
    const std::unique_ptr<ServiceProcess> collectors[] = {serve(), serve()};
    const SessionValues values{"bookar", "Android", "Germany", "127.0.0.1", "Earth", 60.0f, 7, "Desktop",
                               "20261223080000", 2};
    const std::string path = sessionAddress(std::string(collector::Collector::path) + "?", values, secret);
    // Each thread writes its own element, so no lock is needed. The block below joins the threads
    // before the statuses are read.
    std::vector<int> statuses(8);
    {
        std::vector<std::jthread> clients;
        // Eight clients, four to each collector, as c % 2 alternates; c is captured by value
        // because the loop goes on changing it.
        for (size_t c = 0; c < statuses.size(); ++c)
            clients.emplace_back([&, c] {
                httplib::Client client("127.0.0.1", collectors[c % 2]->port);
                client.set_url_encode(false);
                httplib::Result answer = client.Get(path);
                statuses[c] = answer ? answer->status : -1;
            });
    }
    EXPECT_EQ(statuses, std::vector<int>(statuses.size(), 200));
    const Finished totals = runProgram("bookar-collector", {"totals", "--database", database});
    EXPECT_EQ(totals.exitCode, 0) << totals.err;
    // One request in the totals although eight were sent and all were answered 200; its counter of
    // 7 appears as the openings.
    EXPECT_EQ(totals.out, "marker\tcountry\trequests\topenings\tseconds\tshares\nEarth\tGermany\t1\t7\t60\t2\n");
}

// The lambda names the runs, which would otherwise be numbered 0 and 1.
INSTANTIATE_TEST_SUITE_P(Databases, CollectorDurability, ::testing::Values(Kind::sqlite, Kind::postgres),
                         [](const auto& kind) { return kind.param == Kind::sqlite ? "Sqlite" : "Postgres"; });

}  // namespace
}  // namespace bookar::test_support
