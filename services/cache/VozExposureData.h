#pragma once

#include <limits>

namespace F2 {

// An active's exposure; a side the push did not carry is not-a-number.
struct VozExposureData {
    double put = std::numeric_limits<double>::quiet_NaN();
    double call = std::numeric_limits<double>::quiet_NaN();
};

} // namespace F2
