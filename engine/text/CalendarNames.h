#pragma once

// Month names, weekday abbreviations and weekday name keys. Built on first use, read-only after.

#include "engine/text/UString.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace F2 {

using MonthNameRow = std::array<UString, 12>; // 0 = January
using WeekdayRow = std::array<UString, 7>;    // 0 = Sunday

// Rows by language code, in lookup order; the first row is English.
const std::vector<std::pair<std::string, MonthNameRow>>& monthNamesByLanguage();
const std::vector<std::pair<std::string, MonthNameRow>>& shortMonthNamesByLanguage();
const std::vector<std::pair<std::string, WeekdayRow>>& weekdayAbbreviationsByLanguage();

// Weekday number (1 = Monday ... 7 = Sunday) to the localisation key of its name.
const std::unordered_map<std::int32_t, std::string>& weekdayKeyMap();
const std::unordered_map<std::int32_t, std::string>& weekdayShortKeyMap();

} // namespace F2
