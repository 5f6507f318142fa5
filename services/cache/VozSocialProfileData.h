#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace F2 {

struct VozUserAvailabilityData;

// The public profile of a user as others see it.
struct VozSocialProfileMainData {
    std::int64_t userId = 0;
    std::string userName;
    std::string flag;
    std::int32_t countryId = -1;
    bool isVip = false;
    bool vipBadge = false;
    std::int32_t clientCategoryId = -1;
    std::int64_t registrationTime = -1;
    std::string imgUrl;
    bool isDemoAccount = false;
    // False for the placeholder of a failed answer.
    bool isLoaded = false;
};

// One balance a user chooses to show.
struct VozSocialProfileBalanceData {
    std::string image;
    std::string name;
    float percentage = 0;
    std::string symbol;
};

// A user's public profile with the last availability known of the user; either part may be missing.
struct VozSocialProfileData {
    std::shared_ptr<const VozSocialProfileMainData> main;
    std::vector<std::shared_ptr<const VozSocialProfileBalanceData>> balances;
    std::shared_ptr<const VozUserAvailabilityData> availability;
};

} // namespace F2
