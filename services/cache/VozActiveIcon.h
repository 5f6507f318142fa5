#pragma once

#include <string>

namespace F2 {

// An asset's entry in the platform's brand-icon list.
struct VozActiveIcon {
    // The icon's path, always beginning with "/" when not empty.
    std::string image;
    std::string imagePrefix;
};

} // namespace F2
