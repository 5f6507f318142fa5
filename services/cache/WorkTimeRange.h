#pragma once

#include <cstdint>

namespace F2 {

// One range of days (numbers modulo 7) that share the same working hours.
struct WorkTimeRange {
    std::int32_t startHours = 0;
    std::int32_t startMinutes = 0;
    std::int32_t endHours = 0;
    std::int32_t endMinutes = 0;
    std::int32_t firstDay = 0;
    std::int32_t lastDay = 0;
};

} // namespace F2
