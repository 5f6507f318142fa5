#pragma once

#include <string>

namespace F2 {

// One balance a user chooses to show.
struct VozSocialProfileBalanceData {
    std::string image;
    std::string name;
    float percentage = 0;
    std::string symbol;
};

} // namespace F2
