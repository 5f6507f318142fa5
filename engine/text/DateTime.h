#pragma once

// Calendar fields, date texts and clock texts. Timestamps are signed seconds since
// 1970-01-01 00:00:00 UTC; every function but formatLocalTime breaks them down in UTC, and a negative
// timestamp reads as the epoch. A caller that wants another zone adds its offset first.

#include "engine/text/UString.h"

#include <cstdint>
#include <string>

namespace F2 {

struct DateTimeParts {
    std::int64_t day = 0;     // 1-31
    std::int64_t month = 0;   // 0 = January ... 11
    std::int64_t year = 0;    // full year
    std::int64_t weekday = 0; // 0 = Sunday ... 6
    std::int64_t hours = 0;
    std::int64_t minutes = 0;
    std::int64_t seconds = 0;
};

// Calendar fields; all zero when the timestamp cannot be broken down (year 3001 on).
void splitDate(std::int64_t timestamp, int& day, int& month, int& year, int& weekday);
DateTimeParts dateTimeParts(std::int64_t timestamp);
int weekDay(std::int64_t timestamp);
void timeOfDayParts(std::int64_t timestamp, int& hours, int& minutes, int& seconds);
// Calendar days from the date of `from` to the date of `to`; the time of day plays no part.
std::int64_t daysBetween(std::int64_t from, std::int64_t to);
// Tens and ones of the hours (mod 24), minutes and seconds of a count of seconds.
void clockDigits(std::int64_t count, int& hoursTens, int& hoursOnes, int& minutesTens, int& minutesOnes,
                 int& secondsTens, int& secondsOnes);

// "YYYY-MM-DD HH:MM:SS.fff" (exactly 23 bytes) read as UTC; 0 for any other length.
std::int64_t parseUtcDateTime(const std::string& text);
// Fields read as UTC; out-of-range fields carry over (month 12 is January of the next year).
std::int64_t makeUtcTime(int seconds, int minutes, int hours, int day, int month, int year);

// Names by month index 0-11 / weekday index 0-6 (clamped); unknown languages read English.
UString monthName(int month, const std::string& language);
UString shortMonthName(int month, const std::string& language);
// By month number 1-12.
std::string monthNameUtf8(std::uint8_t monthNumber, const std::string& language);
std::string shortMonthNameUtf8(std::uint8_t monthNumber, const std::string& language);
UString weekdayAbbreviation(int weekday, const std::string& language);

// "5 January"
UString formatDate(std::int64_t timestamp, const std::string& language);
// "5 January" or "5 January, 2024"
UString formatDayMonthCommaYear(std::int64_t timestamp, const std::string& language, bool withYear);
// "5 Jan" or "5 Jan 2024"
UString formatDayMonthYear(std::int64_t timestamp, const std::string& language, bool withYear);
// "5 Jan, 09:07" or "5 Jan 2024, 09:07"
UString formatDayMonthYearTime(std::int64_t timestamp, const std::string& language, bool withYear);
UString formatDayMonthFromParts(DateTimeParts parts, const std::string& language);
// "2024.01.05"
UString formatDateNumeric(std::int64_t timestamp);

// Clock texts of a count (a timestamp's time of day, or a duration below a day).
std::string formatTime(std::int64_t seconds);                // HH:MM:SS
std::string formatTimeShort(std::int64_t seconds);           // HH:MM
std::string formatTimeWithMillis(std::int64_t milliseconds); // HH:MM:SS.mmm
// strftime in the computer's local zone; empty when the text exceeds 127 bytes.
std::string formatLocalTime(std::int64_t timestamp, const std::string& pattern);
// fmt pattern with one argument, the UTC broken-down time, e.g. "{:%Y-%m-%d %H:%M:%S}".
std::string formatUtcTime(std::int64_t timestamp, const std::string& pattern);

// Replaces every "%time" with formatTimeShort of the timestamp.
std::string substituteTime(std::int64_t timestamp, const UString& text);
// Translates `key`, replaces "%date" with the short day and month in the interface language, then
// "%time" as substituteTime does.
std::string substituteDateTime(std::int64_t timestamp, const char* key);

} // namespace F2
