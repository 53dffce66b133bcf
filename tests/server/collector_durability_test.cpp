// The collector's promise, against the built program: a request answered 200
// is on disk. Clients keep it busy until it is killed outright (no chance to
// close the database), and the reopened database holds every answered row.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "analytics/session_request.h"
#include "server/collector/collector.h"
#include "server/collector/session_store.h"
#include "server/service_process.h"

namespace bookar::test_support {
namespace {

constexpr const char* secret = "K1ll-t3st!";

TEST(CollectorDurability, AKillDuringLoadLosesNoRowAnswered200) {
    TempFolder folder;
    folder.write("secret", secret);
    const std::filesystem::path database = folder.path / "sessions.sqlite3";
    ServiceProcess collector("bookar-collector", {"serve", "--database", database.string(), "--port", "0",
                                                  "--secret-file", (folder.path / "secret").string()});

    std::atomic<int32_t> nextCounter = 1;
    std::mutex answeredMutex;
    std::set<std::string> answered;  // the hashes of the requests answered 200
    std::vector<std::jthread> clients;
    for (int c = 0; c < 8; ++c)
        clients.emplace_back([&](std::stop_token stop) {
            httplib::Client client("127.0.0.1", collector.port);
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
                if (answer->status == 200) {
                    std::lock_guard lock(answeredMutex);
                    answered.insert(sessionHash(values, secret));
                }
            }
        });
    waitUntil(
        [&] {
            std::lock_guard lock(answeredMutex);
            return answered.size() >= 300;
        },
        "300 requests answered");
    Finished killed = collector.stop(SIGKILL);
    EXPECT_FALSE(killed.exited);
    clients.clear();

    std::set<std::string> stored;
    for (const collector::SessionRecord& row : collector::SessionStore(database).records()) stored.insert(row.hash);
    std::vector<std::string> lost;
    std::set_difference(answered.begin(), answered.end(), stored.begin(), stored.end(), std::back_inserter(lost));
    EXPECT_TRUE(lost.empty()) << lost.size() << " of " << answered.size() << " rows answered 200 are not stored";
}

}  // namespace
}  // namespace bookar::test_support
