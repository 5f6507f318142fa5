#include "engine/text/DateTime.h"

#include "engine/base/ProcessValues.h"
#include "engine/text/CalendarNames.h"
#include "engine/text/StringUtils.h"
#include "engine/text/TextLookup.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fmt/chrono.h>
#include <fmt/format.h>
#include <optional>

namespace F2 {
namespace {

// Times from the year 3001 on do not break down, the same on every platform.
constexpr std::int64_t kFirstUnrepresentable = 32535216000;
constexpr std::int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date (month 1-12).
std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// The UTC breakdown of a clamped timestamp, as the C library's broken-down time.
std::optional<std::tm> utcBreakdown(std::int64_t timestamp) {
    timestamp = std::max<std::int64_t>(timestamp, 0);
    if (timestamp >= kFirstUnrepresentable) {
        return std::nullopt;
    }
    const std::int64_t days = timestamp / kSecondsPerDay;
    const std::int64_t secondsOfDay = timestamp % kSecondsPerDay;

    // Civil date from the day count (days since 1970-01-01, not negative here).
    const std::int64_t shifted = days + 719468;
    const std::int64_t era = shifted / 146097;
    const std::int64_t dayOfEra = shifted - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthPrime = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * monthPrime + 2) / 5 + 1;
    const std::int64_t month = monthPrime < 10 ? monthPrime + 3 : monthPrime - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

    std::tm tm{};
    tm.tm_year = static_cast<int>(year - 1900);
    tm.tm_mon = static_cast<int>(month - 1);
    tm.tm_mday = static_cast<int>(day);
    tm.tm_hour = static_cast<int>(secondsOfDay / 3600);
    tm.tm_min = static_cast<int>(secondsOfDay / 60 % 60);
    tm.tm_sec = static_cast<int>(secondsOfDay % 60);
    tm.tm_wday = static_cast<int>((days + 4) % 7); // 1970-01-01 was a Thursday
    tm.tm_yday = static_cast<int>(days - daysFromCivil(year, 1, 1));
    tm.tm_isdst = 0;
    return tm;
}

template <std::size_t N>
const std::array<UString, N>& rowFor(const std::vector<std::pair<std::string, std::array<UString, N>>>& table,
                                     const std::string& language) {
    for (const auto& entry : table) {
        if (entry.first == language) {
            return entry.second;
        }
    }
    return table.front().second;
}

std::string twoDigits(int value) {
    return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

// "5 January" or "5 Jan"; with a separator also the separator and the year.
std::string dayAndMonth(std::int64_t timestamp, const std::string& language, bool shortName,
                        const char* yearSeparator = nullptr) {
    int day = 0;
    int month = 0;
    int year = 0;
    int weekday = 0;
    splitDate(timestamp, day, month, year, weekday);
    const UString name = shortName ? shortMonthName(month, language) : monthName(month, language);
    std::string text = std::to_string(day) + " " + name.toUtf8();
    if (yearSeparator != nullptr) {
        text += yearSeparator + std::to_string(year);
    }
    return text;
}

} // namespace

void splitDate(std::int64_t timestamp, int& day, int& month, int& year, int& weekday) {
    day = 0;
    month = 0;
    year = 0;
    weekday = 0;
    if (const auto tm = utcBreakdown(timestamp)) {
        day = tm->tm_mday;
        month = tm->tm_mon;
        year = tm->tm_year + 1900;
        weekday = tm->tm_wday;
    }
}

DateTimeParts dateTimeParts(std::int64_t timestamp) {
    DateTimeParts parts;
    if (const auto tm = utcBreakdown(timestamp)) {
        parts.day = tm->tm_mday;
        parts.month = tm->tm_mon;
        parts.year = tm->tm_year + 1900;
        parts.weekday = tm->tm_wday;
        parts.hours = tm->tm_hour;
        parts.minutes = tm->tm_min;
        parts.seconds = tm->tm_sec;
    }
    return parts;
}

int weekDay(std::int64_t timestamp) {
    const auto tm = utcBreakdown(timestamp);
    return tm ? tm->tm_wday : 0;
}

void timeOfDayParts(std::int64_t timestamp, int& hours, int& minutes, int& seconds) {
    hours = 0;
    minutes = 0;
    seconds = 0;
    if (const auto tm = utcBreakdown(timestamp)) {
        hours = tm->tm_hour;
        minutes = tm->tm_min;
        seconds = tm->tm_sec;
    }
}

std::int64_t daysBetween(std::int64_t from, std::int64_t to) {
    const auto first = utcBreakdown(from);
    const auto second = utcBreakdown(to);
    if (!first || !second) {
        return 0;
    }
    return std::max<std::int64_t>(to, 0) / kSecondsPerDay - std::max<std::int64_t>(from, 0) / kSecondsPerDay;
}

void clockDigits(std::int64_t count, int& hoursTens, int& hoursOnes, int& minutesTens, int& minutesOnes,
                 int& secondsTens, int& secondsOnes) {
    const auto hours = static_cast<int>(count / 3600 % 24);
    const auto minutes = static_cast<int>(count / 60 % 60);
    const auto seconds = static_cast<int>(count % 60);
    hoursTens = hours / 10;
    hoursOnes = hours % 10;
    minutesTens = minutes / 10;
    minutesOnes = minutes % 10;
    secondsTens = seconds / 10;
    secondsOnes = seconds % 10;
}

std::int64_t parseUtcDateTime(const std::string& text) {
    if (text.size() != 23) {
        return 0;
    }
    const auto field = [&text](std::size_t offset, std::size_t length) {
        return static_cast<int>(std::strtol(text.substr(offset, length).c_str(), nullptr, 10));
    };
    return makeUtcTime(field(17, 2), field(14, 2), field(11, 2), field(8, 2), field(5, 2) - 1, field(0, 4));
}

std::int64_t makeUtcTime(int seconds, int minutes, int hours, int day, int month, int year) {
    // Carry whole years out of the month first, as the C library's calendar conversion does.
    std::int64_t fullYear = year;
    std::int64_t monthIndex = month;
    fullYear += monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12;
    monthIndex -= (monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12) * 12;
    const std::int64_t days =
        daysFromCivil(fullYear, monthIndex + 1, 1) + (static_cast<std::int64_t>(day) - 1);
    return days * kSecondsPerDay + static_cast<std::int64_t>(hours) * 3600 +
           static_cast<std::int64_t>(minutes) * 60 + seconds;
}

UString monthName(int month, const std::string& language) {
    return rowFor(monthNamesByLanguage(), language)[static_cast<std::size_t>(std::clamp(month, 0, 11))];
}

UString shortMonthName(int month, const std::string& language) {
    return rowFor(shortMonthNamesByLanguage(), language)[static_cast<std::size_t>(std::clamp(month, 0, 11))];
}

std::string monthNameUtf8(std::uint8_t monthNumber, const std::string& language) {
    return monthName(static_cast<int>(monthNumber) - 1, language).toUtf8();
}

std::string shortMonthNameUtf8(std::uint8_t monthNumber, const std::string& language) {
    return shortMonthName(static_cast<int>(monthNumber) - 1, language).toUtf8();
}

UString weekdayAbbreviation(int weekday, const std::string& language) {
    return rowFor(weekdayAbbreviationsByLanguage(),
                  language)[static_cast<std::size_t>(std::clamp(weekday, 0, 6))];
}

UString formatDate(std::int64_t timestamp, const std::string& language) {
    return UString::fromUtf8(dayAndMonth(timestamp, language, false));
}

UString formatDayMonthCommaYear(std::int64_t timestamp, const std::string& language, bool withYear) {
    return UString::fromUtf8(dayAndMonth(timestamp, language, false, withYear ? ", " : nullptr));
}

UString formatDayMonthYear(std::int64_t timestamp, const std::string& language, bool withYear) {
    return UString::fromUtf8(dayAndMonth(timestamp, language, true, withYear ? " " : nullptr));
}

UString formatDayMonthYearTime(std::int64_t timestamp, const std::string& language, bool withYear) {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    timeOfDayParts(timestamp, hours, minutes, seconds);
    return UString::fromUtf8(formatDayMonthYear(timestamp, language, withYear).toUtf8() + ", " +
                             twoDigits(hours) + ":" + twoDigits(minutes));
}

UString formatDayMonthFromParts(DateTimeParts parts, const std::string& language) {
    const int month = static_cast<int>(std::clamp<std::int64_t>(parts.month, 0, 11));
    return UString::fromUtf8(std::to_string(parts.day) + " " + monthName(month, language).toUtf8());
}

UString formatDateNumeric(std::int64_t timestamp) {
    int day = 0;
    int month = 0;
    int year = 0;
    int weekday = 0;
    splitDate(timestamp, day, month, year, weekday);
    return UString::fromUtf8(std::to_string(year) + "." + twoDigits(month + 1) + "." + twoDigits(day));
}

std::string formatTime(std::int64_t seconds) {
    int d[6] = {};
    clockDigits(seconds, d[0], d[1], d[2], d[3], d[4], d[5]);
    return fmt::format("{}{}:{}{}:{}{}", d[0], d[1], d[2], d[3], d[4], d[5]);
}

std::string formatTimeShort(std::int64_t seconds) {
    int d[6] = {};
    clockDigits(seconds, d[0], d[1], d[2], d[3], d[4], d[5]);
    return fmt::format("{}{}:{}{}", d[0], d[1], d[2], d[3]);
}

std::string formatTimeWithMillis(std::int64_t milliseconds) {
    const std::int64_t rest = milliseconds % 1000;
    return fmt::format("{}.{}{}{}", formatTime(milliseconds / 1000), rest / 100, rest / 10 % 10, rest % 10);
}

std::string formatLocalTime(std::int64_t timestamp, const std::string& pattern) {
    const auto clamped = static_cast<std::time_t>(std::max<std::int64_t>(timestamp, 0));
    std::tm tm{};
    if (localtime_r(&clamped, &tm) == nullptr) {
        return {};
    }
    char buffer[128];
    const std::size_t length = std::strftime(buffer, sizeof buffer, pattern.c_str(), &tm);
    return std::string(buffer, length);
}

std::string formatUtcTime(std::int64_t timestamp, const std::string& pattern) {
    const auto tm = utcBreakdown(timestamp);
    if (!tm) {
        return {};
    }
    try {
        return fmt::format(fmt::runtime(pattern), *tm);
    } catch (const std::exception&) {
        return {};
    }
}

std::string substituteTime(std::int64_t timestamp, const UString& text) {
    return text.replaceAll(UString::fromUtf8("%time"), UString::fromUtf8(formatTimeShort(timestamp)))
        .toUtf8();
}

std::string substituteDateTime(std::int64_t timestamp, const char* key) {
    const std::string translated = translateKey(key != nullptr ? key : "");
    const std::string withDate =
        replaceAll(translated, "%date", formatDayMonthYear(timestamp, currentLanguage(), false).toUtf8());
    return substituteTime(timestamp, UString::fromUtf8(withDate));
}

} // namespace F2
