#pragma once
// An HTTP server on 127.0.0.1 with a port the system picks, run on its own
// thread for the life of the object.
#include <httplib.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "support/wait_until.h"

namespace bookar::test_support {

class LoopbackServer {
public:
    // Routes are set on `http` before start().
    httplib::Server http;

    void start() {
        port = http.bind_to_any_port("127.0.0.1");
        if (port <= 0) throw std::runtime_error("loopback server: no port to bind");
        thread_ = std::thread([this] { http.listen_after_bind(); });
        // stop() only reaches a server that is already listening.
        waitUntil([this] { return http.is_running(); }, "the loopback server to listen");
    }
    ~LoopbackServer() {
        http.stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    int port = 0;

private:
    std::thread thread_;
};

}  // namespace bookar::test_support
