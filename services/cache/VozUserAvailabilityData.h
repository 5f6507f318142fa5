#pragma once

#include "engine/json/JsonValue.h"
#include "services/model/VozOptionType.h"

#include <cstdint>
#include <memory>
#include <string>

namespace F2 {

// Whether another user is online, on which platform, idle for how long and looking at which asset.
struct VozUserAvailabilityData {
    std::int64_t user_id = -1;
    std::int32_t platform_id = -1;
    std::int64_t idle_duration = -1;
    std::string status;
    std::int32_t selected_asset_id = -1;
    VozOptionType selected_asset_type = VozOptionType::Unknown;
};

// Never fails: absent, null or non-number (non-text for the status) members take the defaults; an asset type
// that is no known type is 0.
std::shared_ptr<const VozUserAvailabilityData> readUserAvailability(const json::JsonValue& object);

} // namespace F2
