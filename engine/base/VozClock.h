#pragma once

#include <chrono>
#include <cstdint>

namespace vizevod {

// The client's clock: the computer's wall clock plus the offset to the servers' time that the time
// synchronisation keeps correcting. Nanoseconds since 1970-01-01 00:00:00 UTC; not steady (it jumps when
// the offset changes). Every read is lock-free and safe from any thread.
struct VozClock {
    using rep = std::int64_t;
    using period = std::nano;
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<VozClock, duration>;
    static constexpr bool is_steady = false;

    // Local wall clock plus the server offset.
    static time_point now() noexcept;
    // Local wall clock without the offset: for durations and local time stamps.
    static time_point localNow() noexcept;
    // Local time now minus the local time of the last sample; 0 before the first sample.
    static duration timeSinceSync() noexcept;
    // True once the time synchronisation has taken a sample.
    static bool isSynced() noexcept;

    // Written by the time synchronisation only (on the websocket network thread).
    static void setOffset(duration offset) noexcept;
    static duration offset() noexcept;
    static void setLastSampleLocal(time_point local) noexcept;
    // Back to the state before the first sample, the wall clock running again (tests).
    static void resetForTesting() noexcept;
    // The wall clock stands at that time until resetForTesting: screens that show the time draw the same
    // frame on every run.
    static void setWallClockForTesting(time_point wall) noexcept;
};

// Milliseconds of a clock time point, truncated.
inline std::int64_t toMilliseconds(VozClock::time_point point) {
    return point.time_since_epoch().count() / 1000000;
}

} // namespace vizevod
