#pragma once

#include "engine/base/VozClock.h"

#include <cstdint>
#include <map>
#include <set>

namespace F2 {

// The time points whose values the model keeps, and the values by id and time point.
struct VozTrackedPoints {
    std::set<vizevod::VozClock::time_point> times;
    std::map<std::int32_t, std::map<vizevod::VozClock::time_point, double>> values;
};

} // namespace F2
