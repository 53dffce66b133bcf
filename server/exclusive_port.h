#pragma once
// Binding the local services' sockets: a port can be bound again right after
// a restart but never shared. The HTTP library's default would let a second
// server bind the same port and take half of its requests.
#include <httplib.h>

#include <string>

namespace bookar {

// Binds host:port, 0 letting the system pick; the bound port, or -1.
inline int bindExclusively(httplib::Server& server, const std::string& host, int port) {
    server.set_socket_options([](socket_t socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    return port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
}

}  // namespace bookar
