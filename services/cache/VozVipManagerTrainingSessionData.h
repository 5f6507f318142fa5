#pragma once

#include <cstdint>
#include <string>

namespace F2 {

struct VozVipManagerTrainingSessionData {
    std::int32_t id = 0;
    std::int32_t categoryId = 0;
    std::string title;
    std::string description;
    std::string logo;
    std::int32_t duration = 0;
};

} // namespace F2
