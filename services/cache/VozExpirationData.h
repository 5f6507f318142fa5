#pragma once

#include "services/model/VozOptionType.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace F2 {

// One offered expiration of an instrument, in nanoseconds since the Unix epoch.
struct VozExpirationData {
    std::int64_t expiration = 0;
    std::int64_t deadtime = 0;
    std::shared_ptr<const void> first;
    std::shared_ptr<const void> second;
    std::int32_t extra = 0;
};

// The instrument type and the instrument's underlying name.
using ExpirationKey = std::pair<VozOptionType, std::string>;

struct ExpirationKeyHash {
    std::size_t operator()(const ExpirationKey& key) const {
        return std::hash<std::string>()(key.second) * 31 + static_cast<std::size_t>(key.first);
    }
};

} // namespace F2
