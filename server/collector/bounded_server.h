#pragma once
// An HTTP server whose clients cannot hold it up. Every connection is served
// on a thread of its own (ConnectionThreads); once a request has begun to
// arrive, its client has `requestTimeLimit` to send the whole of it, and a
// connection idle between requests is closed after `idleTimeLimit`. Answers
// go out at once (TCP_NODELAY), not after the client's delayed acknowledgement.
// A thread left without a connection for `idleTimeLimit` ends.
#include <httplib.h>

#include <chrono>
#include <cstddef>

namespace bookar::collector {

class BoundedServer : public httplib::Server {
public:
    static constexpr std::chrono::seconds requestTimeLimit{2};
    static constexpr std::chrono::seconds idleTimeLimit{5};
    static constexpr size_t connectionLimit = 512;

    BoundedServer();
    ~BoundedServer() override;

    // From any thread: stops listening and ends every connection soon, also
    // one waiting for the rest of a request. A stopped server stays stopped.
    void stopServing();

private:
    // Serves the requests of one connection, then closes it.
    bool process_and_close_socket(socket_t connection) override;

    int stopSignal_;  // an eventfd, readable once stopping
};

}  // namespace bookar::collector
