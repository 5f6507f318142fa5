#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace F2 {

inline constexpr std::int64_t kNanosPerMinute = 60'000'000'000;
inline constexpr std::int64_t kNanosPerDay = 24 * 60 * kNanosPerMinute;

// A period of the day from a start to an end time; an end before the start lies on the next day (24 is
// added to its hour), so 22:00-01:00 ends at 25:00.
struct TimePeriod {
    TimePeriod() = default;
    TimePeriod(int startHour, int startMinute, int endHour, int endMinute);

    // Nanoseconds after midnight.
    std::int64_t start() const { return (std::int64_t{startHour} * 60 + startMinute) * kNanosPerMinute; }
    std::int64_t end() const { return (std::int64_t{endHour} * 60 + endMinute) * kNanosPerMinute; }
    // "HH:MM" with the hour taken into 0-23 and the minute into 0-59.
    static std::string formatTimeOfDay(int hour, int minute);
    // The hours and minutes of a time of day in nanoseconds (whole days dropped).
    static std::pair<int, int> timeOfDay(std::int64_t nanoseconds);

    std::int32_t startHour = 0;
    std::int32_t startMinute = 0;
    std::int32_t endHour = 0;
    std::int32_t endMinute = 0;
};

// Weekly working hours of the personal manager, in UTC: weekday 0 = Sunday.
struct WorkingHours {
    int startHour = 0;
    int startMinute = 0;
    int endHour = 0;
    int endMinute = 0;
    int weekday = 0;
};

struct WeekdayPeriod {
    TimePeriod period;
    int weekday = 0;
};

// The working hours as periods of a time zone `offset` nanoseconds east of UTC, each on the weekday it falls
// on there: a period shifted before midnight moves to the previous weekday, one past midnight to the next,
// and one that crosses midnight is split into an evening part ending at 24:00 and a morning part from 00:00
// on the next weekday. In input order.
std::vector<WeekdayPeriod> convertWorkingHours(const std::vector<WorkingHours>& hours, std::int64_t offset);

} // namespace F2
