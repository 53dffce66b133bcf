/*
 * Parses a date from text and tells the current one, read from the device clock or, once a start
 * is fixed, from that start plus the game time passed since frame 0. Fixed dates go through timegm
 * and gmtime_r as a pair, so no time zone or summer time shifts them.
 */
#include "platform/services/local_time.h"

#include <cmath>
#include <ctime>
#include <string>

#include "platform/base/time.h"

namespace bookar {

namespace {
LocalDateTime fromTm(const std::tm& t) {
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

std::tm toTm(const LocalDateTime& d) {
    std::tm t{};
    t.tm_year = d.year - 1900;
    t.tm_mon = d.month - 1;
    t.tm_mday = d.day;
    t.tm_hour = d.hour;
    t.tm_min = d.minute;
    t.tm_sec = d.second;
    return t;
}

// The caller must make sure the range lies inside the text; parseLocalDateTime checks the length
// of 19 first.
bool digits(std::string_view text, size_t at, size_t count, int& out) {
    out = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}
}  // namespace

std::optional<LocalDateTime> parseLocalDateTime(std::string_view text) {
    // yyyy-MM-ddTHH:mm:ss
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    LocalDateTime d;
    if (!digits(text, 0, 4, d.year) || !digits(text, 5, 2, d.month) || !digits(text, 8, 2, d.day) ||
        !digits(text, 11, 2, d.hour) || !digits(text, 14, 2, d.minute) || !digits(text, 17, 2, d.second))
        return std::nullopt;
    // A date the calendar has: normalising it must not move it.
    std::tm t = toTm(d);
    // timegm rolls an impossible date over, 2021-02-30 to 2021-03-02, so the trip back no longer
    // equals d.
    const time_t seconds = timegm(&t);
    std::tm back{};
    if (seconds == static_cast<time_t>(-1) || !gmtime_r(&seconds, &back) || fromTm(back) != d) return std::nullopt;
    return d;
}

void LocalTime::run(Phase) {
    if (time_.frameCount == 0) frameZeroTime_ = time_.time;
}

LocalDateTime LocalTime::now() const {
    if (!fixed_) {
        const time_t seconds = std::time(nullptr);
        std::tm local{};
        localtime_r(&seconds, &local);
        return fromTm(local);
    }
    // Calendar arithmetic on the fixed date, with no time zone in between.
    std::tm t = toTm(*fixed_);
    // Before frame 0 no start is noted, so nothing has elapsed. The added 1e-6 keeps 2.9999999
    // seconds from being floored to 2.
    const double elapsed = time_.frameCount < 0 ? 0 : std::floor(time_.time - frameZeroTime_ + 1e-6);
    const time_t seconds = timegm(&t) + static_cast<time_t>(elapsed);
    std::tm moved{};
    gmtime_r(&seconds, &moved);
    return fromTm(moved);
}

}  // namespace bookar
