#pragma once
// Binding the local services' sockets: a port can be bound again right after
// a restart but never shared. The HTTP library's default would let a second
// server bind the same port and take half of its requests.
#include <httplib.h>
#include <sys/socket.h>

#include <memory>
#include <string>

namespace bookar {

// Binds host:port, 0 letting the system pick; the bound port, or -1. The
// queue of connections waiting to be accepted is the system's longest: the
// library's five would make a burst of clients wait a second to retry.
inline int bindExclusively(httplib::Server& server, const std::string& host, int port) {
    auto listening = std::make_shared<socket_t>(INVALID_SOCKET);
    server.set_socket_options([listening](socket_t socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        *listening = socket;
    });
    const int bound = port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
    if (bound > 0) listen(*listening, SOMAXCONN);
    return bound;
}

}  // namespace bookar
