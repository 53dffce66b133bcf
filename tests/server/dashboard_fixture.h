#pragma once
// The collector with its dashboard on 127.0.0.1, over a fresh database, with
// rows stored as the upload stores them and the log lines it wrote.
#include <gtest/gtest.h>
#include <httplib.h>

#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/collector/collector.h"
#include "server/collector/dashboard.h"
#include "server/collector/session_store.h"
#include "support/temp_folder.h"
#include "support/wait_until.h"

namespace bookar::test_support {

constexpr const char* dashboardToken = "op3rator-T0ken-of-the-dashboard";

class DashboardServer {
public:
    // `loopbackBind`: what the dashboard is told of the address it listens
    // on; the tests listen on 127.0.0.1 in any case.
    explicit DashboardServer(std::optional<std::string> token, bool loopbackBind = true)
        : store((folder.path / "sessions.sqlite3").string()),
          collector(store, "Sh4red!Key", [this](const std::string& line) { keep(line); }),
          dashboard([this](const collector::TotalsQuery& query) { return store.totals(query); },
                    collector::DashboardAccess(std::move(token), loopbackBind),
                    [this](const std::string& line) { keep(line); }) {
        dashboard.serveOn(collector.http());
        port = collector.bind("127.0.0.1", 0);
        thread_ = std::jthread([this] { collector.run(); });
        waitUntil([this] { return collector.isRunning(); }, "the collector to listen");
    }
    ~DashboardServer() { collector.stop(); }

    // A stored request of these values; the date is yyyyMMddHHmmss.
    void add(const std::string& marker, const std::string& country, const std::string& date, int64_t seconds,
             int64_t openings, int64_t shares) {
        collector::SessionRecord record{"bookar", "Android", country, "UNKNOWN", marker, "", seconds, openings,
                                        "Phone", date, shares, "hash" + std::to_string(++added_)};
        ASSERT_EQ(store.add(record), collector::SessionStore::Outcome::stored);
    }

    std::vector<std::string> logLines() {
        std::lock_guard lock(logMutex_);
        return log_;
    }

    TempFolder folder;
    collector::SessionStore store;
    collector::Collector collector;
    collector::Dashboard dashboard;
    int port = 0;

private:
    void keep(const std::string& line) {
        std::lock_guard lock(logMutex_);
        log_.push_back(line);
    }

    int added_ = 0;
    std::mutex logMutex_;
    std::vector<std::string> log_;
    std::jthread thread_;
};

}  // namespace bookar::test_support
