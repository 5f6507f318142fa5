#include "engine/text/DisplayTime.h"

namespace F2 {

std::int64_t& displayTimeOffset() {
    static std::int64_t value = 0;
    return value;
}

std::int64_t& userUtcOffsetMinutes() {
    static std::int64_t value = 0;
    return value;
}

} // namespace F2
