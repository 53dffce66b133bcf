#pragma once
// The analytics collector on 127.0.0.1 with a port the system picks, over a
// fresh database in its own temporary folder, serving for the life of the object.
#include <filesystem>
#include <string>
#include <thread>

#include "server/collector/collector.h"
#include "server/collector/session_store.h"
#include "support/temp_folder.h"
#include "support/wait_until.h"

namespace bookar::test_support {

class RunningCollector {
public:
    explicit RunningCollector(std::string secret)
        : store(folder.path / "sessions.sqlite3"), collector(store, std::move(secret)) {
        port = collector.bind("127.0.0.1", 0);
        thread_ = std::jthread([this] { collector.run(); });
        // stop() only reaches a server that is already listening.
        waitUntil([this] { return collector.isRunning(); }, "the collector to listen");
    }
    ~RunningCollector() {
        collector.stop();
        thread_.join();
    }
    // The address the upload appends its parameters to.
    std::string addScoreURL() const {
        return "http://127.0.0.1:" + std::to_string(port) + collector::Collector::path + "?";
    }

    TempFolder folder;
    collector::SessionStore store;
    collector::Collector collector;
    int port = 0;

private:
    // Joined also when the constructor gives up waiting and throws.
    std::jthread thread_;
};

}  // namespace bookar::test_support
