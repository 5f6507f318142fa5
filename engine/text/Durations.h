#pragma once

// Counts of time in words: minute and hour counts, countdowns, video lengths, last-seen lines and
// ISO-8601 durations. Amounts are signed seconds; words come from the string tables.

#include <cstdint>
#include <string>

namespace F2 {

// The plural form of `key` for the whole minutes / hours of `seconds` with "%s" replaced by the
// count; the plain key when it has no plural family.
std::string translateMinutesCount(std::int64_t seconds, const char* key);
std::string translateHoursCount(std::int64_t seconds, const char* key);

std::string intToString(const std::int32_t& value);

// Countdown: "1d 02h 03:04", "05h 03:07", "03:07"; colon form "1d 02:03:04", "05:03:07".
std::string formatDuration(std::int64_t seconds, bool colonForm);
// The hour part of formatDuration: "05:" or "05h ".
std::string formatDurationHours(bool colonForm, const std::string& hours);
// Length of a video: "0:07", "12:34", "1:02:03".
std::string formatClockCompact(std::int64_t seconds);

// "last seen ..." for a user last seen `elapsed` seconds before `now`; `displayOffset` shifts the
// shown clock times.
std::string lastSeenText(std::int64_t elapsed, std::int64_t now, std::int32_t displayOffset);

// "P1Y2M3W4DT5H6M7.5S" in seconds (a year 365 days, a month 30); 0 when the text does not match.
std::int64_t parseIso8601Duration(const std::string& text);

} // namespace F2
