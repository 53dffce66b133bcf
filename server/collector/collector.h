#pragma once
// The analytics collector: answers GET /analytics, checks each request's
// hash against its own copy of the secret and the shape of every value, and
// stores accepted totals. A 200 is sent only once its row is durable.
//   200 "accepted"       stored, or the same request was stored before (once)
//   400 "bad request: "  the query is malformed or a value has a shape the app never writes
//   403 "refused: "      a parameter is missing, the hash is wrong, or it signs
//                        another request already stored
//   405 "method not allowed: " anything but GET, which alone stores (HEAD too)
//   500 "server error: " the database could not store it
//   503 "unavailable: "  the database server is out of reach for now; the
//                        next request tries it again
#include <functional>
#include <memory>
#include <string>

#include "server/collector/session_store.h"

namespace httplib {
class Server;
}

namespace bookar::collector {

class BoundedServer;

class Collector {
public:
    static constexpr const char* path = "/analytics";

    // `log` gets one line per request (never the secret or a hash), from the
    // server's threads, several at once.
    Collector(SessionStore& store, std::string secret, std::function<void(const std::string&)> log = {});
    ~Collector();
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;

    // Binds host:port, 0 letting the system pick; returns the port or throws
    // std::runtime_error when it cannot bind.
    int bind(const std::string& host, int port);
    // Serves until stop(); call after bind.
    void run();
    // From any thread; run() returns soon after, also with clients connected.
    void stop();
    bool isRunning() const;
    // The HTTP server, for routes served beside the upload (the dashboard's); add them before run().
    httplib::Server& http();

private:
    SessionStore& store_;
    std::string secret_;
    std::function<void(const std::string&)> log_;
    std::unique_ptr<BoundedServer> http_;
};

}  // namespace bookar::collector
