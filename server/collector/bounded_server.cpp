#include "server/collector/bounded_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <string>

#include "server/collector/connection_threads.h"

namespace bookar::collector {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds writeTimeLimit{5};
constexpr std::chrono::milliseconds lingerLimit{500};

void addressOf(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

// One connection as the HTTP library reads and writes it. Reads wait no
// longer than the current request's deadline, and every wait ends when the
// server stops. Once a request is past its deadline the library's own
// answer to the cut request is held back: the client gets a 408 instead.
class ConnectionStream final : public httplib::Stream {
public:
    using httplib::Stream::write;

    ConnectionStream(socket_t socket, int stopSignal) : socket_(socket), stopSignal_(stopSignal) {}

    // True once the client has begun a request; false when it stayed idle
    // past the limit, hung up or the server stops.
    bool awaitRequest() {
        if (buffered() > 0) return true;
        return await(POLLIN, Clock::now() + BoundedServer::idleTimeLimit) == Wait::ready;
    }
    void beginRequest() { deadline_ = Clock::now() + BoundedServer::requestTimeLimit; }
    bool requestTimedOut() const { return timedOut_; }

    // The 408, then the connection closed without a reset: what the client
    // still sends is read and dropped for a moment, so that the answer it
    // has not read yet is not lost to a reset.
    void answerTimedOut() {
        const std::string body = "request timeout: the request did not arrive within " +
                                 std::to_string(BoundedServer::requestTimeLimit.count()) + " seconds";
        const std::string answer = "HTTP/1.1 408 Request Timeout\r\nConnection: close\r\nContent-Type: text/plain\r\n"
                                   "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        for (size_t sent = 0; sent < answer.size();) {
            const ssize_t written = sendSome(answer.data() + sent, answer.size() - sent);
            if (written <= 0) return;
            sent += static_cast<size_t>(written);
        }
        ::shutdown(socket_, SHUT_WR);
        const Clock::time_point until = Clock::now() + lingerLimit;
        while (await(POLLIN, until) == Wait::ready && recv(socket_, buffer_, sizeof buffer_, 0) > 0) {
        }
    }

    bool is_readable() const override {
        if (buffered() > 0) return true;
        const Wait wait = await(POLLIN, deadline_);
        if (wait == Wait::late) timedOut_ = true;
        return wait == Wait::ready;
    }
    bool is_writable() const override { return await(POLLOUT, Clock::now() + writeTimeLimit) == Wait::ready; }

    ssize_t read(char* into, size_t size) override {
        if (buffered() == 0) {
            if (!is_readable()) return -1;
            ssize_t received = 0;
            do received = recv(socket_, buffer_, sizeof buffer_, 0);
            while (received < 0 && errno == EINTR);
            if (received <= 0) return received;
            begin_ = 0;
            end_ = static_cast<size_t>(received);
        }
        const size_t taken = std::min(size, buffered());
        std::copy_n(buffer_ + begin_, taken, into);
        begin_ += taken;
        return static_cast<ssize_t>(taken);
    }

    ssize_t write(const char* from, size_t size) override { return timedOut_ ? -1 : sendSome(from, size); }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (getpeername(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) addressOf(address, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) addressOf(address, ip, port);
    }
    socket_t socket() const override { return socket_; }

private:
    enum class Wait { ready, late, stopped };

    size_t buffered() const { return end_ - begin_; }

    ssize_t sendSome(const char* from, size_t size) {
        if (!is_writable()) return -1;
        ssize_t sent = 0;
        do sent = send(socket_, from, size, MSG_NOSIGNAL);
        while (sent < 0 && errno == EINTR);
        return sent;
    }

    Wait await(short events, Clock::time_point until) const {
        for (;;) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
            if (left.count() <= 0) return Wait::late;
            pollfd watched[2] = {{socket_, events, 0}, {stopSignal_, POLLIN, 0}};
            const int ready = poll(watched, 2, static_cast<int>(left.count()));
            if (ready < 0 && errno != EINTR) return Wait::stopped;
            if (watched[1].revents) return Wait::stopped;
            // Also a hang-up or an error: the read or write that follows tells.
            if (watched[0].revents) return Wait::ready;
        }
    }

    socket_t socket_;
    int stopSignal_;
    Clock::time_point deadline_ = Clock::now();
    mutable bool timedOut_ = false;
    char buffer_[4096];
    size_t begin_ = 0, end_ = 0;
};

}  // namespace

BoundedServer::BoundedServer() : stopSignal_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (stopSignal_ < 0) throw std::runtime_error("cannot make the server's stop signal");
    new_task_queue = [] { return new ConnectionThreads(connectionLimit, idleTimeLimit); };
    set_tcp_nodelay(true);
    set_keep_alive_timeout(idleTimeLimit.count());
    // An upload of every marker goes over one connection.
    set_keep_alive_max_count(100);
    // Requests carry no body; one is read past, never held in memory.
    set_payload_max_length(8192);
    // HTTP has a request that names its host twice refused outright: the
    // checks of the host would each read one of them.
    set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        if (request.get_header_value_count("Host") < 2) return HandlerResponse::Unhandled;
        response.status = 400;
        response.set_content("bad request: more than one Host header", "text/plain");
        return HandlerResponse::Handled;
    });
}

BoundedServer::~BoundedServer() {
    stopServing();
    close(stopSignal_);
}

void BoundedServer::stopServing() {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(stopSignal_, &one, sizeof one);
    stop();
}

bool BoundedServer::process_and_close_socket(socket_t connection) {
    // The listening socket's setting is not carried over to every system's accepted ones.
    const int yes = 1;
    setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    ConnectionStream stream(connection, stopSignal_);
    bool served = true;
    for (size_t left = keep_alive_max_count_; served && left > 0 && stream.awaitRequest(); --left) {
        stream.beginRequest();
        bool closedByClient = false;
        served = process_request(stream, left == 1, closedByClient, nullptr);
        // A client past its time gets no second request on this connection.
        if (stream.requestTimedOut()) {
            stream.answerTimedOut();
            break;
        }
        if (closedByClient) break;
    }
    ::shutdown(connection, SHUT_RDWR);
    ::close(connection);
    return served;
}

}  // namespace bookar::collector
