#pragma once

#include <string>

namespace F2 {

// The signed-in user's own settings the profile carries.
struct VozUserSettingsData {
    std::string locale;
    std::string tz;
    bool rateInOneClick = false;
};

} // namespace F2
