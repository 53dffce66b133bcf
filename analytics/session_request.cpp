/*
 * Builds the signed address of one marker's upload. sessionAddress appends the escaped values and
 * ends with the hash, which sessionHash computes from the raw values. Both take the time from
 * timerText, so the signed text and the sent text agree.
 */
#include "analytics/session_request.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analytics/escape_url.h"
#include "common/md5_hex.h"

namespace bookar {

namespace {

std::string twoDigits(int64_t number) {
    char text[24];
    std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(number));
    return text;
}

}  // namespace

std::string timerText(float seconds) {
    // A corrupt stored total must not overflow the conversion.
    const auto t = static_cast<int64_t>(std::clamp(std::trunc(static_cast<double>(seconds)), 0.0, 1e15));
    const int64_t hours = t / 3600;
    // 3725.9 seconds is cut to 3725: 1 hour, 62 - 60 = 2 minutes and 5 seconds, giving "01:02:05".
    const int64_t minutes = t / 60 - 60 * hours;
    const int64_t rest = t - 3600 * hours - 60 * minutes;
    return twoDigits(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(rest);
}

std::string sessionHash(const SessionValues& v, std::string_view secret) {
    // The values are joined without separators. Changing their order or text form changes the
    // hash, so a receiver that recomputes it has to change along.
    std::string input = v.appName + v.osSystem + v.countryName + v.ipNumber + v.marker + timerText(v.timer) +
                        std::to_string(v.counter) + v.userDeviceModel + v.date + std::to_string(v.shared);
    input += secret;
    return md5Hex(input);
}

std::string sessionAddress(std::string_view addScoreURL, const SessionValues& v, std::string_view secret) {
    std::string address(addScoreURL);
    address += "&AppName=" + escapeUrl(v.appName);
    address += "&OS=" + escapeUrl(v.osSystem);
    address += "&Country=" + escapeUrl(v.countryName);
    address += "&IP=" + escapeUrl(v.ipNumber);
    address += "&Marker=" + escapeUrl(v.marker);
    address += "&Timer=" + escapeUrl(timerText(v.timer));
    address += "&Counter=" + std::to_string(v.counter);
    address += "&Device=" + escapeUrl(v.userDeviceModel);
    address += "&Date=" + escapeUrl(v.date);
    address += "&Shared=" + std::to_string(v.shared);
    address += "&hash=" + sessionHash(v, secret);
    return address;
}

}  // namespace bookar
