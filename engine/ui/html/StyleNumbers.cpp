#include "engine/ui/html/StyleNumbers.h"

#include "engine/text/StringUtils.h"

#include <algorithm>
#include <cmath>

namespace F2::html {

float styleNumber(const std::string& text) {
    return clampLength(text.empty() ? 0.0f : stringToFloat(text.c_str()), kMaxDeclaredNumber);
}

float clampLength(float value, float limit) {
    if (std::isnan(value))
        return 0.0f;
    return std::clamp(value, -limit, limit);
}

} // namespace F2::html
