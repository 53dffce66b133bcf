#pragma once
// The device's local date and time. By default the real local time; a host
// may fix it at frame 0 (a replayed session is then reproducible), after
// which it runs on with the game time.
#include <optional>
#include <string_view>

#include "platform/base/system.h"

namespace bookar {

struct Time;

struct LocalDateTime {
    int year = 1970, month = 1, day = 1;  // month 1..12
    int hour = 0, minute = 0, second = 0;
    bool operator==(const LocalDateTime&) const = default;
};

// "2021-03-07T14:05:09" (a real date, 24-hour clock); nothing otherwise.
std::optional<LocalDateTime> parseLocalDateTime(std::string_view text);

class LocalTime : public System {
public:
    explicit LocalTime(const Time& time) : time_(time) {}
    // Notes the game time of frame 0, where a fixed date starts.
    void run(Phase phase) override;

    void fixAtFrameZero(LocalDateTime start) { fixed_ = start; }
    LocalDateTime now() const;

private:
    const Time& time_;
    std::optional<LocalDateTime> fixed_;
    double frameZeroTime_ = 0;
};

}  // namespace bookar
