// Load on the analytics collector, side by side with a trivial server of the
// same HTTP library in the same run: how many valid requests per second it
// stores (each answered 200 only once stored) with 1 and 16 clients, how
// long one keep-alive client waits per request, and how long a new client
// waits while 200 slow ones hold connections; and how collector processes
// on one PostgreSQL server scale. Every request is a distinct one, signed as
// the app signs it, so each is stored and none is a repeat.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "analytics/session_request.h"
#include "server/exclusive_port.h"
#include "server/postgres_server.h"
#include "server/service_process.h"
#include "support/running_collector.h"
#include "support/wait_until.h"

namespace bookar::test_support {
namespace {

constexpr const char* secret = "L0ad-B3nch";

using Clock = std::chrono::steady_clock;

// The request the app would send for a marker opened `counter` times.
std::string sessionTarget(int32_t counter) {
    const SessionValues values{"bookar", "Android", "Germany", "127.0.0.1", "Earth", 125.0f, counter, "Desktop",
                               "20261223080000", 1};
    return sessionAddress(std::string(collector::Collector::path) + "?", values, secret);
}

// The trivial peer: the HTTP library's server with its defaults, answering
// every GET of the collector's path at once and storing nothing. Like the
// collector it sends small answers at once and lets a burst of clients queue
// to be accepted, so that the two differ in the work done per request only.
class TrivialServer {
public:
    TrivialServer() {
        http_.set_tcp_nodelay(true);
        http_.Get(collector::Collector::path, [](const httplib::Request&, httplib::Response& response) {
            response.set_content("accepted", "text/plain");
        });
        port = bindExclusively(http_, "127.0.0.1", 0);
        thread_ = std::jthread([this] { http_.listen_after_bind(); });
        waitUntil([this] { return http_.is_running(); }, "the trivial server to listen");
    }
    ~TrivialServer() { http_.stop(); }

    int port = 0;

private:
    httplib::Server http_;
    std::jthread thread_;
};

struct Load {
    int clients = 1;
    int requestsPerClient = 1;
    bool keepAlive = false;
};

// `load.clients` clients at once, each sending its requests one after the
// other as the app does; the wall time of all of them, in seconds. A request
// not answered 200 sets `failed`.
double sendLoad(int port, const Load& load, std::atomic<int32_t>& nextCounter, std::atomic<bool>& failed) {
    const Clock::time_point start = Clock::now();
    std::vector<std::thread> clients;
    for (int c = 0; c < load.clients; ++c)
        clients.emplace_back([&] {
            httplib::Client client("127.0.0.1", port);
            client.set_url_encode(false);
            client.set_keep_alive(load.keepAlive);
            client.set_tcp_nodelay(true);
            for (int r = 0; r < load.requestsPerClient; ++r) {
                httplib::Result answer = client.Get(sessionTarget(nextCounter++));
                if (!answer || answer->status != 200) failed = true;
            }
        });
    for (std::thread& client : clients) client.join();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Rounds of load against the trivial server and the collector in turn; the
// time reported is the collector's. Counters: both rates and their ratio.
void BM_StoredRequests(benchmark::State& state, bool keepAlive) {
    const Load load{static_cast<int>(state.range(0)), std::max(25, 400 / static_cast<int>(state.range(0))), keepAlive};
    RunningCollector collector(secret);
    TrivialServer trivial;
    std::atomic<int32_t> nextCounter = 1;
    std::atomic<bool> failed = false;
    double collectorSeconds = 0, trivialSeconds = 0;
    int64_t sent = 0;
    for (auto _ : state) {
        trivialSeconds += sendLoad(trivial.port, load, nextCounter, failed);
        const double seconds = sendLoad(collector.port, load, nextCounter, failed);
        collectorSeconds += seconds;
        state.SetIterationTime(seconds);
        sent += int64_t{load.clients} * load.requestsPerClient;
    }
    if (failed) state.SkipWithError("a request was not answered 200");
    if (collector.store.records().size() != static_cast<size_t>(sent)) state.SkipWithError("not every request was stored");
    state.SetItemsProcessed(sent);
    state.counters["stored_per_s"] = static_cast<double>(sent) / collectorSeconds;
    state.counters["trivial_per_s"] = static_cast<double>(sent) / trivialSeconds;
    state.counters["ratio"] = trivialSeconds / collectorSeconds;
}
BENCHMARK_CAPTURE(BM_StoredRequests, connection_each, false)->Arg(1)->Arg(16)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StoredRequests, keep_alive, true)->Arg(1)->Arg(16)->UseManualTime()->Unit(benchmark::kMillisecond);

// One client on one kept-alive connection, one request after the other, as
// the app's upload of several markers goes: the latency of each.
void BM_KeepAliveLatency(benchmark::State& state, bool trivialPeer) {
    std::unique_ptr<RunningCollector> collector;
    std::unique_ptr<TrivialServer> trivial;
    if (trivialPeer)
        trivial = std::make_unique<TrivialServer>();
    else
        collector = std::make_unique<RunningCollector>(secret);
    httplib::Client client("127.0.0.1", trivialPeer ? trivial->port : collector->port);
    client.set_url_encode(false);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    int32_t counter = 1;
    std::vector<double> latencies;
    for (auto _ : state) {
        const std::string target = sessionTarget(counter++);
        const Clock::time_point start = Clock::now();
        httplib::Result answer = client.Get(target);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        latencies.push_back(seconds);
        if (!answer || answer->status != 200) {
            state.SkipWithError("a request was not answered 200");
            break;
        }
    }
    if (latencies.empty()) return;
    std::sort(latencies.begin(), latencies.end());
    auto percentile = [&](double p) { return latencies[static_cast<size_t>(p * (latencies.size() - 1))] * 1e3; };
    state.counters["p50_ms"] = percentile(0.5);
    state.counters["p99_ms"] = percentile(0.99);
}
BENCHMARK_CAPTURE(BM_KeepAliveLatency, collector, false)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeepAliveLatency, trivial, true)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A new client's request while 200 others hold connections, each having sent
// only the start of its request.
void BM_AnswerAmongSlowClients(benchmark::State& state) {
    RunningCollector collector(secret);
    int32_t counter = 1;
    for (auto _ : state) {
        SlowClients slow(collector.port, 200);
        httplib::Client client("127.0.0.1", collector.port);
        client.set_url_encode(false);
        const std::string target = sessionTarget(counter++);
        const Clock::time_point start = Clock::now();
        httplib::Result answer = client.Get(target);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!answer || answer->status != 200) {
            state.SkipWithError("the request was not answered 200");
            break;
        }
    }
}
BENCHMARK(BM_AnswerAmongSlowClients)->UseManualTime()->Unit(benchmark::kMillisecond);

// Collector processes on one PostgreSQL server (its commits flushed to disk),
// 16 keep-alive clients each, against one process on SQLite in the same run:
// the stored requests per second of each, and how 2 and 4 processes scale
// over one. The time reported is that of the four processes.
void BM_ProcessesOnOneServer(benchmark::State& state) {
    static PostgresServer server(true);
    TempFolder folder;
    folder.write("secret", secret);
    constexpr int clientsEach = 16, requestsEach = 40;
    std::atomic<int32_t> nextCounter = 1;
    std::atomic<bool> failed = false;
    // The rate of `processes` collectors on `database`, the clients spread over them.
    auto storedPerSecond = [&](const std::string& database, int processes) {
        std::vector<std::unique_ptr<ServiceProcess>> collectors;
        for (int p = 0; p < processes; ++p)
            collectors.push_back(std::make_unique<ServiceProcess>(
                "bookar-collector", std::vector<std::string>{"serve", "--database", database, "--port", "0",
                                                             "--secret-file", (folder.path / "secret").string()}));
        const Clock::time_point start = Clock::now();
        std::vector<std::jthread> loads;
        for (const auto& collector : collectors)
            loads.emplace_back([&, port = collector->port] {
                sendLoad(port, {clientsEach, requestsEach, true}, nextCounter, failed);
            });
        loads.clear();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        return processes * clientsEach * requestsEach / seconds;
    };
    double sqlite = 0, one = 0, two = 0, four = 0;
    int rounds = 0;
    for (auto _ : state) {
        sqlite += storedPerSecond((folder.path / ("round" + std::to_string(rounds) + ".sqlite3")).string(), 1);
        const std::string database = server.address(server.createDatabase());
        one += storedPerSecond(database, 1);
        two += storedPerSecond(database, 2);
        const Clock::time_point start = Clock::now();
        four += storedPerSecond(database, 4);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        ++rounds;
    }
    if (failed) state.SkipWithError("a request was not answered 200");
    state.counters["sqlite_1_per_s"] = sqlite / rounds;
    state.counters["pg_1_per_s"] = one / rounds;
    state.counters["pg_2_per_s"] = two / rounds;
    state.counters["pg_4_per_s"] = four / rounds;
    state.counters["scaling_2"] = two / one;
    state.counters["scaling_4"] = four / one;
}
BENCHMARK(BM_ProcessesOnOneServer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace bookar::test_support

BENCHMARK_MAIN();
