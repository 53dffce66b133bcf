#pragma once
// The analytics collector on 127.0.0.1 with a port the system picks, over a
// fresh database in its own temporary folder, serving for the life of the
// object; and clients that hold it up as a slow or hostile network does.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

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

// Connections to 127.0.0.1:port that each send the start of a request and
// then nothing more, held open until the object goes.
class SlowClients {
public:
    SlowClients(int port, int count) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        constexpr std::string_view start = "GET /analytics?AppName=book";
        for (int i = 0; i < count; ++i) {
            const int connection = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (connection < 0) throw std::runtime_error("slow clients: no socket");
            connections_.push_back(connection);
            if (connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
                send(connection, start.data(), start.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(start.size()))
                throw std::runtime_error("slow clients: cannot connect");
        }
    }
    ~SlowClients() {
        for (int connection : connections_) close(connection);
    }
    SlowClients(const SlowClients&) = delete;
    SlowClients& operator=(const SlowClients&) = delete;

    // How many of them the server has answered or hung up on so far.
    size_t cutOff() const {
        size_t cut = 0;
        for (int connection : connections_) {
            pollfd watched{connection, POLLIN, 0};
            if (poll(&watched, 1, 0) > 0) ++cut;
        }
        return cut;
    }

private:
    std::vector<int> connections_;
};

}  // namespace bookar::test_support
