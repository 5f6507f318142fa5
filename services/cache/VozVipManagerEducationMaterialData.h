#pragma once

#include <cstdint>
#include <string>

namespace F2 {

struct VozVipManagerEducationMaterialData {
    std::int32_t id = 0;
    std::string title;
    std::string description;
    std::int32_t size = 0;
    std::string url;
    std::string logo;
};

} // namespace F2
