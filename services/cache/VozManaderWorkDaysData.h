#pragma once

#include <cstdint>
#include <string>

namespace F2 {

// One range of days with the same working hours: "09:00 - 18:00".
struct VozManaderWorkDaysData {
    std::int32_t firstDay = 0;
    std::int32_t lastDay = 0;
    std::string hours;
};

} // namespace F2
