#pragma once

#include <cstdint>
#include <string>

namespace F2 {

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

} // namespace F2
