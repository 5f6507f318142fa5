#pragma once

#include <cstdint>
#include <vector>

namespace F2 {

// The leverages the user may choose for one active and instrument type (ascending when two or more).
struct VozLeveragesData {
    std::vector<std::int32_t> leverages;
    std::int32_t defaultLeverage = 0;
};

} // namespace F2
