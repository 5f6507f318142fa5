#pragma once

#include <cstdint>

namespace F2 {

// One trading interval of an instrument, in seconds since the Unix epoch; both ends trade.
struct VozOptionScheduleItemData {
    std::int64_t open = 0;
    std::int64_t close = 0;
};

} // namespace F2
