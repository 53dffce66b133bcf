/*
 * Hashes the bytes in one OpenSSL call and writes the 16-byte digest out as text.
 */
#include "common/md5_hex.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace bookar {

std::string md5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1 || length != 16)
        throw std::runtime_error("MD5 is not available from OpenSSL");
    constexpr char hex[] = "0123456789abcdef";
    std::string text(32, '0');
    for (unsigned int i = 0; i < 16; ++i) {
        // High half first: the byte 0xAF becomes "af".
        text[2 * i] = hex[digest[i] >> 4];
        text[2 * i + 1] = hex[digest[i] & 0x0f];
    }
    return text;
}

}  // namespace bookar
