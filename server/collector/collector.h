#pragma once
// The analytics collector: answers GET /analytics, checks each request's
// hash against its own copy of the secret and stores accepted totals.
//   200 "accepted"      stored
//   400 "bad request: " the query or a number is malformed
//   403 "refused: "     a parameter is missing or the hash is wrong
//   500 "server error: " the database could not store it
#include <functional>
#include <memory>
#include <string>

#include "server/collector/session_store.h"

namespace httplib {
class Server;
}

namespace bookar::collector {

class Collector {
public:
    static constexpr const char* path = "/analytics";

    // `log` gets one line per request (never the secret or a hash).
    Collector(SessionStore& store, std::string secret, std::function<void(const std::string&)> log = {});
    ~Collector();
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;

    // Binds host:port, 0 letting the system pick; returns the port or throws
    // std::runtime_error when it cannot bind.
    int bind(const std::string& host, int port);
    // Serves until stop(); call after bind.
    void run();
    // From any thread; run() returns soon after.
    void stop();
    bool isRunning() const;

private:
    SessionStore& store_;
    std::string secret_;
    std::function<void(const std::string&)> log_;
    std::unique_ptr<httplib::Server> http_;
};

}  // namespace bookar::collector
