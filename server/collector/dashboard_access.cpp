/*
 * Decides whether a request may see the dashboard, and loads the token that decision rests on. The
 * constructor derives the cookie's value from the token; allows() then compares what a request
 * presents with one or the other. Without a token, the bind flag and the Host header decide alone.
 * The const methods only read what the constructor set.
 */
#include "server/collector/dashboard_access.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <iterator>

namespace bookar::collector {

namespace {

using Digest = std::array<unsigned char, 32>;

Digest sha256(std::string_view text) {
    Digest digest{};
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr);
    return digest;
}

// Equal digests of both: the time taken depends on neither text's content
// nor on where they first differ.
bool sameInConstantTime(std::string_view presented, std::string_view expected) {
    // CRYPTO_memcmp takes one length for both sides; hashing first makes texts of any length 32
    // bytes each.
    const Digest a = sha256(presented), b = sha256(expected);
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string hex(const Digest& digest) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : digest) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // Only `a` is folded, so `b` must already be lower case. Texts of different length compare
    // unequal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == y; });
}

// The credentials of "Bearer TOKEN" (the scheme's case is free), or nothing.
std::optional<std::string_view> bearerToken(std::string_view authorization) {
    constexpr std::string_view scheme = "bearer ";
    // "Bearer " with nothing after it counts as no credentials, so allows() goes on to the cookie.
    if (authorization.size() <= scheme.size() || !equalsIgnoringCase(authorization.substr(0, scheme.size()), scheme))
        return std::nullopt;
    return trimmed(authorization.substr(scheme.size()));
}

std::optional<std::string_view> cookieValue(std::string_view header, std::string_view name) {
    while (!header.empty()) {
        const size_t end = header.find(';');
        const std::string_view pair = trimmed(header.substr(0, end));
        header = end == std::string_view::npos ? std::string_view() : header.substr(end + 1);
        const size_t equals = pair.find('=');
        // The first pair of that name wins. Its value runs from the first '=', so it may contain
        // others; pairs without '=' are skipped.
        if (equals != std::string_view::npos && pair.substr(0, equals) == name) return pair.substr(equals + 1);
    }
    return std::nullopt;
}

}  // namespace

std::string loadDashboardToken(const std::filesystem::path& file) {
    const std::string source = "the dashboard token file " + file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DashboardTokenError(source + " cannot be read");
    std::string token(std::istreambuf_iterator<char>(in), {});
    // In this order "\r\n" goes whole. Just one line break is dropped: a second stays and fails
    // the check below.
    if (token.ends_with('\n')) token.pop_back();
    if (token.ends_with('\r')) token.pop_back();
    const bool visible = std::all_of(token.begin(), token.end(), [](char c) { return c > 32 && c < 127; });
    if (token.size() < shortestDashboardToken || !visible)
        throw DashboardTokenError(source + " must hold at least " + std::to_string(shortestDashboardToken) +
                                  " visible ASCII characters, without blanks");
    return token;
}

bool isLoopbackHost(std::string_view host) {
    // Nothing may follow the address but ":PORT", the port digits only (or none).
    auto withPort = [](std::string_view rest) {
        return rest.empty() ||
               (rest[0] == ':' && rest.size() <= 6 && std::all_of(rest.begin() + 1, rest.end(), [](char c) {
                    return c >= '0' && c <= '9';
                }));
    };
    if (host.starts_with('[')) {
        const size_t close = host.find(']');
        if (close == std::string_view::npos || !withPort(host.substr(close + 1))) return false;
        // For "[::1]:8931" the bracket closes at 4, so three characters from 1 give "::1".
        host = host.substr(1, close - 1);
    } else if (std::count(host.begin(), host.end(), ':') == 1) {
        // A single colon can only begin a port; a bare "::1" has more and reaches inet_pton whole.
        const size_t colon = host.find(':');
        if (!withPort(host.substr(colon))) return false;
        host = host.substr(0, colon);
    }
    if (equalsIgnoringCase(host, "localhost")) return true;
    const std::string address(host);
    in_addr v4{};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, address.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

DashboardAccess::DashboardAccess(std::optional<std::string> token, bool loopbackBind)
    : token_(std::move(token)), loopbackBind_(loopbackBind) {
    // Reads token_, since the parameter has been moved from. The prefix keeps the cookie's value
    // different from a plain digest of the token.
    if (token_) cookieValue_ = hex(sha256("bookar dashboard sign-in\n" + *token_));
}

bool DashboardAccess::allows(std::string_view authorization, std::string_view cookie, std::string_view host) const {
    if (!token_) return loopbackBind_ && isLoopbackHost(host);
    // A bearer token decides alone: a wrong one is refused even beside a valid cookie.
    if (const auto presented = bearerToken(authorization)) return isToken(*presented);
    if (const auto presented = cookieValue(cookie, cookieName)) return sameInConstantTime(*presented, cookieValue_);
    return false;
}

bool DashboardAccess::isToken(std::string_view presented) const {
    return token_ && sameInConstantTime(presented, *token_);
}

std::string DashboardAccess::signInCookie() const {
    // With no expiry the browser drops the cookie when its session ends. The value depends on the
    // token alone, so it outlasts a collector restart.
    return std::string(cookieName) + "=" + cookieValue_ + "; Path=/; HttpOnly; SameSite=Strict";
}

}  // namespace bookar::collector
