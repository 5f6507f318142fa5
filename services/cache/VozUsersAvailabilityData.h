#pragma once

#include <memory>
#include <vector>

namespace F2 {

struct VozUserAvailabilityData;

// One batch of availabilities, in the order of the message.
struct VozUsersAvailabilityData {
    std::vector<std::shared_ptr<const VozUserAvailabilityData>> statuses;
};

} // namespace F2
