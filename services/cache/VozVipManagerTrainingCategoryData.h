#pragma once

#include <cstdint>
#include <string>

namespace F2 {

struct VozVipManagerTrainingCategoryData {
    std::int32_t id = 0;
    std::string title;
    std::string logo;
};

} // namespace F2
