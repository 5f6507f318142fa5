#include "services/cache/JsonNumbers.h"

#include <cstdint>
#include <limits>

namespace F2 {

bool isInt32(const json::JsonValue& value) {
    if (!value.isInteger())
        return false;
    if (value.isUInt64())
        return value.asUInt64() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    const std::int64_t v = value.asInt64();
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

} // namespace F2
