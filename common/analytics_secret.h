#pragma once
// The analytics secret, shared by the app and the collector: taken from a
// file named on the command line or from the environment variable
// BOOKAR_ANALYTICS_SECRET, and checked to be 10 printable ASCII characters.
// Error texts never contain the secret. It lives in the library both of them
// link, apart from the engine, so that the collector needs no engine code.
#include <cstddef>
#include <filesystem>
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

bool isValidAnalyticsSecret(const std::string& secret);

// The secret from `file` when one is given, else from the environment; empty
// when neither is set. Throws SecretError naming the source when it is
// unreadable or not a valid secret.
std::string loadAnalyticsSecret(const std::optional<std::filesystem::path>& file);

}  // namespace bookar
