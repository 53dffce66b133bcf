/*
 * Takes the secret from one source, a given file before the environment variable, and checks it
 * before handing it out; `source` is kept so that an error can name where the bad value came from.
 */
#include "common/analytics_secret.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace bookar {

// Bytes above 126 fail whether char is signed or not: as negative values they are below 32.
bool isValidAnalyticsSecret(const std::string& secret) {
    if (secret.size() != analyticsSecretLength) return false;
    for (char c : secret)
        if (c < 32 || c > 126) return false;
    return true;
}

std::string loadAnalyticsSecret(const std::optional<std::filesystem::path>& file) {
    std::string secret;
    std::string source;
    if (file) {
        source = "the analytics secret file " + file->string();
        std::ifstream in(*file, std::ios::binary);
        if (!in) throw SecretError(source + " cannot be read");
        secret.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A file written by an editor or `echo` ends in a line break.
        if (secret.ends_with('\n')) secret.pop_back();
        // Tested after the line feed, so that a CR LF ending goes as a whole.
        if (secret.ends_with('\r')) secret.pop_back();
    } else {
        const char* value = std::getenv(analyticsSecretVariable);
        // An unset and an empty variable both mean no secret, whereas an empty file fails the
        // length check.
        if (!value || !*value) return {};
        source = std::string("the environment variable ") + analyticsSecretVariable;
        secret = value;
    }
    if (!isValidAnalyticsSecret(secret))
        throw SecretError(source + " must hold exactly " + std::to_string(analyticsSecretLength) +
                          " printable ASCII characters");
    return secret;
}

}  // namespace bookar
