#pragma once
// MD5 (RFC 1321) of a byte string as 32 lower-case hexadecimal digits. The
// app signs its analytics upload with it and the collector checks the same
// hash, so it lives in the library both of them link.
#include <string>
#include <string_view>

namespace bookar {

// Throws std::runtime_error when OpenSSL offers no MD5.
std::string md5Hex(std::string_view bytes);

}  // namespace bookar
