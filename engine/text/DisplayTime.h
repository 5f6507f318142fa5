#pragma once

#include <cstdint>

namespace F2 {

// The user's time zone, set by the session state when the profile arrives and read by the date
// texts. Main thread.

// The display shift in seconds added to timestamps before they are shown.
std::int64_t& displayTimeOffset();
// The profile's UTC offset in minutes.
std::int64_t& userUtcOffsetMinutes();

} // namespace F2
