#include "services/cache/VozUserAvailabilityData.h"

namespace F2 {

namespace {

// Only numbers are read: a text or anything else takes the default.
std::int64_t numberOr(const json::JsonValue& object, const char* key, std::int64_t fallback) {
    const json::JsonValue& value = object.get(key);
    return value.isNumber() ? value.toInt64(fallback) : fallback;
}

} // namespace

std::shared_ptr<const VozUserAvailabilityData> readUserAvailability(const json::JsonValue& object) {
    auto record = std::make_shared<VozUserAvailabilityData>();
    record->user_id = numberOr(object, "user_id", -1);
    record->platform_id = static_cast<std::int32_t>(numberOr(object, "platform_id", -1));
    record->idle_duration = numberOr(object, "idle_duration", -1);
    record->status = object.get("status").isString() ? object.get("status").asString() : std::string();
    record->selected_asset_id = static_cast<std::int32_t>(numberOr(object, "selected_asset_id", -1));
    const std::int64_t type = numberOr(object, "selected_asset_type", -1);
    if (type >= INT32_MIN && type <= INT32_MAX &&
        !optionTypeToWireName(static_cast<VozOptionType>(type)).empty())
        record->selected_asset_type = static_cast<VozOptionType>(type);
    return record;
}

} // namespace F2
