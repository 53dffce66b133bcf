#pragma once
// One marker's analytics request: its values, the timer text, the signing
// hash and the address.
#include <cstdint>
#include <string>
#include <string_view>

namespace bookar {

struct SessionValues {
    std::string appName;
    std::string osSystem;
    std::string countryName;
    std::string ipNumber;
    std::string marker;
    float timer = 0;  // seconds
    int32_t counter = 0;
    std::string userDeviceModel;
    std::string date;
    int32_t shared = 0;
};

// Whole seconds as hours:minutes:seconds, each at least two digits ("100:00:00").
std::string timerText(float seconds);
// MD5 over the unescaped values in address order, followed by the secret.
std::string sessionHash(const SessionValues& values, std::string_view secret);
// `addScoreURL` followed by the escaped parameters, each starting with "&", and the hash.
std::string sessionAddress(std::string_view addScoreURL, const SessionValues& values, std::string_view secret);

}  // namespace bookar
