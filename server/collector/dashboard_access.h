#pragma once
// Who may see the dashboard: it shows business data. With the operator's
// token, only a request that carries it, as "Authorization: Bearer TOKEN" or
// in the cookie the sign-in form sets. Without a token, only while the server
// listens on a loopback address, and then only a request that names a
// loopback host, so that a web page elsewhere cannot reach the dashboard
// through a name of its own pointing at 127.0.0.1. Presented tokens are
// compared in constant time; the cookie holds a digest of the token, never
// the token itself.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace bookar::collector {

class DashboardTokenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr size_t shortestDashboardToken = 16;

// The token in `file`, a trailing line break dropped: at least
// shortestDashboardToken visible ASCII characters. Throws DashboardTokenError
// naming the file (never the token) when it cannot be read or is malformed.
std::string loadDashboardToken(const std::filesystem::path& file);

// A loopback address or "localhost"; `host` may carry a port, as a Host header does.
bool isLoopbackHost(std::string_view host);

class DashboardAccess {
public:
    static constexpr const char* cookieName = "bookar_dashboard";

    DashboardAccess(std::optional<std::string> token, bool loopbackBind);

    // Whether any request at all can be let in.
    bool open() const { return token_.has_value() || loopbackBind_; }
    bool hasToken() const { return token_.has_value(); }
    // The request's Authorization, Cookie and Host headers, empty when absent.
    bool allows(std::string_view authorization, std::string_view cookie, std::string_view host) const;
    bool isToken(std::string_view presented) const;
    // The Set-Cookie header that signs a browser in.
    std::string signInCookie() const;

private:
    std::optional<std::string> token_;
    std::string cookieValue_;
    bool loopbackBind_;
};

}  // namespace bookar::collector
