#pragma once

#include <cstdint>
#include <ctime>
#include <limits>
#include <string>
#include <string_view>

namespace F2::core::http {

// Time points of the HTTP layer and its caches: 100-nanosecond ticks since 1970-01-01 00:00:00 UTC.
using TimePoint = std::int64_t;
// No time: the parsers' failure result.
inline constexpr TimePoint kNoTime = std::numeric_limits<TimePoint>::max();
inline constexpr TimePoint kTicksPerSecond = 10000000;

// The system clock now.
TimePoint currentTimePoint();

enum class DateKind { Rfc1123 = 0, Iso8601 = 1 };

// Kind 0: "Sun, 06 Nov 1994 08:49:37 GMT"; kind 1: "1994-11-06T08:49:37Z"; any other kind: "". Times
// past 9999-12-31 12:00:00 UTC are written as that instant.
std::string formatHttpDate(TimePoint time, int kind = 0);
inline std::string formatHttpDate(TimePoint time, DateKind kind) {
    return formatHttpDate(time, static_cast<int>(kind));
}
// RFC 1123, RFC 850 or asctime form, found anywhere in the text and read as UTC; kNoTime when none fits.
TimePoint parseHttpDate(std::string_view text, bool* ok = nullptr);
// ISO 8601 dates and date-times, with week and ordinal dates, fractions and zone offsets.
TimePoint parseIso8601Date(std::string_view text, bool* ok = nullptr);
// 0-11 for "Jan".."Dec" in any ASCII case, 12 for anything else.
int monthFromName(std::string_view name);
// The C library's broken-down UTC fields (tm_year from 1900, tm_mon from 0, tm_mday, hours, minutes,
// seconds, tm_isdst) as a time point.
TimePoint timeFromCalendar(const std::tm& fields);

} // namespace F2::core::http
