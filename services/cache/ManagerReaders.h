#pragma once

#include "engine/json/JsonValue.h"
#include "services/cache/WorkTimeRange.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace F2 {

struct VozVipManagerContactInfoData;
struct VozVipManagerData;

// The manager's working time, an object of day number to [start, end] ("09:00"), joined into ranges of
// consecutive days with the same hours. Members of another shape are passed over.
std::vector<WorkTimeRange> parseWorkTime(const json::JsonValue& workTime);
// "HH:MM" of the hours modulo 24 and the minutes modulo 60.
std::string formatWorkTime(std::int32_t hours, std::int32_t minutes);

// The readers of the manager answers' "result" objects; missing members read as empty, 0 or false.
std::shared_ptr<const VozVipManagerData> readVipManager(const json::JsonValue& result);
std::shared_ptr<const VozVipManagerContactInfoData> readVipManagerContactInfo(const json::JsonValue& result);

} // namespace F2
