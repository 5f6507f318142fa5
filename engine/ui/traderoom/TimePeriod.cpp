#include "engine/ui/traderoom/TimePeriod.h"

#include <fmt/format.h>

namespace F2 {

namespace {

constexpr int kMinutesPerDay = 24 * 60;

int floorMod(std::int64_t value, std::int64_t divisor) {
    const std::int64_t r = value % divisor;
    return static_cast<int>(r < 0 ? r + divisor : r);
}

TimePeriod periodOfMinutes(int start, int end) {
    return TimePeriod(start / 60, start % 60, end / 60, end % 60);
}

} // namespace

TimePeriod::TimePeriod(int startHour_, int startMinute_, int endHour_, int endMinute_)
    : startHour(startHour_)
    , startMinute(startMinute_)
    , endHour(endHour_)
    , endMinute(endMinute_) {
    if (endHour * 60 + endMinute < startHour * 60 + startMinute)
        endHour += 24;
}

std::string TimePeriod::formatTimeOfDay(int hour, int minute) {
    return fmt::format("{:02d}:{:02d}", floorMod(hour, 24), floorMod(minute, 60));
}

std::pair<int, int> TimePeriod::timeOfDay(std::int64_t nanoseconds) {
    const std::int64_t inDay = nanoseconds - (nanoseconds / kNanosPerDay) * kNanosPerDay;
    const std::int64_t minutes = (inDay < 0 ? inDay + kNanosPerDay : inDay) / kNanosPerMinute;
    return {static_cast<int>(minutes / 60), static_cast<int>(minutes % 60)};
}

std::vector<WeekdayPeriod> convertWorkingHours(const std::vector<WorkingHours>& hours, std::int64_t offset) {
    const std::int64_t offsetMinutes = offset / kNanosPerMinute;
    std::vector<WeekdayPeriod> periods;
    for (const WorkingHours& entry : hours) {
        const TimePeriod utc(entry.startHour, entry.startMinute, entry.endHour, entry.endMinute);
        std::int64_t start = std::int64_t{utc.startHour} * 60 + utc.startMinute + offsetMinutes;
        std::int64_t end = std::int64_t{utc.endHour} * 60 + utc.endMinute + offsetMinutes;
        std::int64_t day = entry.weekday;
        // Whole days of shift move the period to another weekday.
        const std::int64_t days =
            start >= 0 ? start / kMinutesPerDay : -((-start + kMinutesPerDay - 1) / kMinutesPerDay);
        start -= days * kMinutesPerDay;
        end -= days * kMinutesPerDay;
        day += days;
        if (end <= kMinutesPerDay) {
            periods.push_back({periodOfMinutes(int(start), int(end)), floorMod(day, 7)});
            continue;
        }
        periods.push_back({TimePeriod(int(start) / 60, int(start) % 60, 24, 0), floorMod(day, 7)});
        periods.push_back({periodOfMinutes(0, int(end - kMinutesPerDay)), floorMod(day + 1, 7)});
    }
    return periods;
}

} // namespace F2
