#include "engine/base/VozClock.h"

#include <atomic>
#include <limits>

namespace vizevod {
namespace {

constexpr std::int64_t kNoSample = std::numeric_limits<std::int64_t>::max();

std::atomic<std::int64_t> g_offset{0};
std::atomic<std::int64_t> g_lastSampleLocal{kNoSample};
std::atomic<std::int64_t> g_fixedWall{kNoSample};

std::int64_t wallClockNs() noexcept {
    const std::int64_t fixed = g_fixedWall.load(std::memory_order_relaxed);
    if (fixed != kNoSample)
        return fixed;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

VozClock::time_point VozClock::now() noexcept {
    return time_point(duration(wallClockNs() + g_offset.load(std::memory_order_relaxed)));
}

VozClock::time_point VozClock::localNow() noexcept {
    return time_point(duration(wallClockNs()));
}

VozClock::duration VozClock::timeSinceSync() noexcept {
    const std::int64_t sample = g_lastSampleLocal.load(std::memory_order_relaxed);
    if (sample == kNoSample)
        return duration(0);
    return duration(wallClockNs() - sample);
}

bool VozClock::isSynced() noexcept {
    return g_lastSampleLocal.load(std::memory_order_relaxed) != kNoSample;
}

void VozClock::setOffset(duration offset) noexcept {
    g_offset.store(offset.count(), std::memory_order_relaxed);
}

VozClock::duration VozClock::offset() noexcept {
    return duration(g_offset.load(std::memory_order_relaxed));
}

void VozClock::setLastSampleLocal(time_point local) noexcept {
    g_lastSampleLocal.store(local.time_since_epoch().count(), std::memory_order_relaxed);
}

void VozClock::resetForTesting() noexcept {
    g_offset.store(0, std::memory_order_relaxed);
    g_lastSampleLocal.store(kNoSample, std::memory_order_relaxed);
    g_fixedWall.store(kNoSample, std::memory_order_relaxed);
}

void VozClock::setWallClockForTesting(time_point wall) noexcept {
    g_fixedWall.store(wall.time_since_epoch().count(), std::memory_order_relaxed);
}

} // namespace vizevod
