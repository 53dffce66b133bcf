#pragma once
// The analytics secret, shared by the app and the collector: taken from a
// file named on the command line or from the environment variable
// BOOKAR_ANALYTICS_SECRET, and checked to be 10 printable ASCII characters.
// Error texts never contain the secret. Header-only, so that the collector
// links no engine code.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

namespace bookar {

constexpr const char* analyticsSecretVariable = "BOOKAR_ANALYTICS_SECRET";
constexpr size_t analyticsSecretLength = 10;

class SecretError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline bool isValidAnalyticsSecret(const std::string& secret) {
    if (secret.size() != analyticsSecretLength) return false;
    for (char c : secret)
        if (c < 32 || c > 126) return false;
    return true;
}

// The secret from `file` when one is given, else from the environment; empty
// when neither is set. Throws SecretError naming the source when it is
// unreadable or not a valid secret.
inline std::string loadAnalyticsSecret(const std::optional<std::filesystem::path>& file) {
    std::string secret;
    std::string source;
    if (file) {
        source = "the analytics secret file " + file->string();
        std::ifstream in(*file, std::ios::binary);
        if (!in) throw SecretError(source + " cannot be read");
        secret.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A file written by an editor or `echo` ends in a line break.
        if (secret.ends_with('\n')) secret.pop_back();
        if (secret.ends_with('\r')) secret.pop_back();
    } else {
        const char* value = std::getenv(analyticsSecretVariable);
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
