#include "engine/platform/PlatformEvent.h"

#include <chrono>

namespace F2::platform {

std::int64_t steadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace F2::platform
