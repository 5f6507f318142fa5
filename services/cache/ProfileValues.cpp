#include "services/cache/ProfileValues.h"

namespace F2 {

std::string& userFlagCode() {
    static std::string code;
    return code;
}

std::int32_t& currencyMinorUnits() {
    static std::int32_t units = 2;
    return units;
}

} // namespace F2
