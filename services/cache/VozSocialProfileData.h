#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace F2 {

struct VozSocialProfileBalanceData;
struct VozSocialProfileMainData;
struct VozUserAvailabilityData;

// A user's public profile with the last availability known of the user; either part may be missing.
struct VozSocialProfileData {
    std::shared_ptr<const VozSocialProfileMainData> main;
    std::vector<std::shared_ptr<const VozSocialProfileBalanceData>> balances;
    std::shared_ptr<const VozUserAvailabilityData> availability;
};

} // namespace F2
