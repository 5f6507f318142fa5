#pragma once

#include <cstdint>
#include <memory>

namespace F2 {

// One offered expiration of an instrument, in nanoseconds since the Unix epoch.
struct VozExpirationData {
    std::int64_t expiration = 0;
    std::int64_t deadtime = 0;
    std::shared_ptr<const void> first;
    std::shared_ptr<const void> second;
    std::int32_t extra = 0;
};

} // namespace F2
