#pragma once
// One TCP connection to 127.0.0.1:port that sends bytes exactly as given,
// also what no HTTP client library would write, and reads back everything
// the server sends until it closes the connection.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace bookar::test_support {

class RawConnection {
public:
    explicit RawConnection(int port) : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (socket_ < 0 || connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("raw connection: cannot connect");
    }
    ~RawConnection() { close(socket_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // False once the server has closed the connection.
    bool send(std::string_view bytes) {
        return ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

    // Whether the server has sent something or closed, waiting up to `wait`.
    bool answered(std::chrono::milliseconds wait) {
        pollfd watched{socket_, POLLIN, 0};
        return poll(&watched, 1, static_cast<int>(wait.count())) > 0;
    }

    // All the server sends until it closes the connection; throws when it
    // keeps it open past `limit`.
    std::string readToClose(std::chrono::seconds limit = std::chrono::seconds(10)) {
        std::string received;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !answered(left))
                throw std::runtime_error("raw connection: still open after " + std::to_string(limit.count()) +
                                         " s, having received: " + received);
            char buffer[4096];
            const ssize_t got = recv(socket_, buffer, sizeof buffer, 0);
            if (got <= 0) return received;
            received.append(buffer, static_cast<size_t>(got));
        }
    }

private:
    int socket_;
};

}  // namespace bookar::test_support
