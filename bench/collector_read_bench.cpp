// Uploads to the analytics collector on SQLite while the dashboard reads a
// million stored requests: how long each upload waits (p50, p99, longest)
// while a dashboard read runs, beside the read's own time. Every upload is a
// distinct request, signed as the app signs it, and answered 200 only once
// stored.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "analytics/session_request.h"
#include "server/collector/collector.h"
#include "server/collector/dashboard.h"
#include "server/collector/session_store.h"
#include "support/temp_folder.h"
#include "support/wait_until.h"

namespace bookar::test_support {
namespace {

constexpr const char* secret = "R3ad-B3nch";
constexpr int storedRows = 1'000'000;
constexpr int uploadClients = 4;

using Clock = std::chrono::steady_clock;

// A million requests over 40 pages, 8 countries and every day of 2026,
// written beside the store straight into its file, in one transaction.
void fillStore(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    const std::string sql =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(storedRows) +
        ") INSERT INTO sessions (app_name, os, country, ip, marker, timer, timer_seconds, counter, device, date, "
        "shared, hash) SELECT 'bookar', 'Android', 'Country' || (i % 8), '127.0.0.1', 'Page' || (i % 40), "
        "'00:02:05', 125, 1 + i % 7, 'Desktop', strftime('%Y%m%d080000', '2026-01-01', '+' || (i % 365) || ' days'), "
        "i % 2, 'stored' || i FROM n; "
        // Into the file itself, so that the first upload does not copy them there.
        "PRAGMA wal_checkpoint(TRUNCATE);";
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
        throw std::runtime_error(std::string("cannot fill the store: ") + (error ? error : ""));
    sqlite3_close(db);
}

// The collector and its dashboard on 127.0.0.1 over the filled store.
class FilledCollector {
public:
    FilledCollector()
        : store((folder.path / "sessions.sqlite3").string()),
          collector(store, secret),
          dashboard([this](const collector::TotalsQuery& query) { return store.totals(query); },
                    collector::DashboardAccess(std::nullopt, true)) {
        fillStore(folder.path / "sessions.sqlite3");
        dashboard.serveOn(collector.http());
        port = collector.bind("127.0.0.1", 0);
        thread_ = std::jthread([this] { collector.run(); });
        waitUntil([this] { return collector.isRunning(); }, "the collector to listen");
    }
    ~FilledCollector() { collector.stop(); }

    TempFolder folder;
    collector::SessionStore store;
    collector::Collector collector;
    collector::Dashboard dashboard;
    int port = 0;

private:
    std::jthread thread_;
};

std::string uploadTarget(int32_t counter) {
    const SessionValues values{"bookar", "Android", "Germany", "127.0.0.1", "Earth", 125.0f, counter, "Desktop",
                               "20261223080000", 1};
    return sessionAddress(std::string(collector::Collector::path) + "?", values, secret);
}

// Clients that upload one request after the other on kept-alive
// connections until stopped: how long each upload waited.
class Uploaders {
public:
    Uploaders(int port, std::atomic<int32_t>& nextCounter) {
        for (int c = 0; c < uploadClients; ++c)
            clients_.emplace_back([this, port, &nextCounter] {
                httplib::Client client("127.0.0.1", port);
                client.set_url_encode(false);
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);
                std::vector<double> mine;
                while (!stopping_) {
                    const Clock::time_point start = Clock::now();
                    httplib::Result answer = client.Get(uploadTarget(nextCounter++));
                    if (!answer || answer->status != 200) failed = true;
                    mine.push_back(std::chrono::duration<double>(Clock::now() - start).count());
                }
                std::lock_guard lock(mutex_);
                waits_.insert(waits_.end(), mine.begin(), mine.end());
            });
    }
    // Stops them, each after its upload under way; the waits of all, in seconds.
    std::vector<double> stop() {
        stopping_ = true;
        clients_.clear();
        return waits_;
    }

    std::atomic<bool> failed = false;

private:
    std::atomic<bool> stopping_ = false;
    std::mutex mutex_;
    std::vector<double> waits_;
    std::vector<std::jthread> clients_;
};

// Counters NAME_p50_ms, NAME_p99_ms and NAME_max_ms of the waits.
void countWaits(benchmark::State& state, const std::string& name, std::vector<double> waits) {
    if (waits.empty()) return;
    std::sort(waits.begin(), waits.end());
    auto percentile = [&](double p) { return waits[static_cast<size_t>(p * static_cast<double>(waits.size() - 1))] * 1e3; };
    state.counters[name + "_p50_ms"] = percentile(0.5);
    state.counters[name + "_p99_ms"] = percentile(0.99);
    state.counters[name + "_max_ms"] = waits.back() * 1e3;
}

// Each iteration is one dashboard read of the totals per week over every
// row, while 4 clients upload; only uploads sent while the read ran count
// ("upload"). Beside them, the same uploads for a second with no read
// ("alone"), for the disk's own share of the wait.
void BM_UploadsDuringDashboardRead(benchmark::State& state) {
    FilledCollector server;
    std::atomic<int32_t> nextCounter = 1;
    bool failed = false;
    {
        Uploaders alone(server.port, nextCounter);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        countWaits(state, "alone", alone.stop());
        failed = alone.failed;
    }
    std::vector<double> waits;
    for (auto _ : state) {
        Uploaders uploaders(server.port, nextCounter);
        httplib::Client reader("127.0.0.1", server.port);
        reader.set_read_timeout(std::chrono::seconds(60));
        const Clock::time_point start = Clock::now();
        httplib::Result answer = reader.Get("/api/totals?by=week");
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        const std::vector<double> mine = uploaders.stop();
        waits.insert(waits.end(), mine.begin(), mine.end());
        failed = failed || uploaders.failed || !answer || answer->status != 200;
    }
    if (failed) state.SkipWithError("a request was not answered 200");
    state.counters["uploads"] = static_cast<double>(waits.size());
    countWaits(state, "upload", std::move(waits));
}
BENCHMARK(BM_UploadsDuringDashboardRead)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace bookar::test_support

BENCHMARK_MAIN();
