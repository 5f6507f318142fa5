#include "engine/text/RelativeDates.h"

#include "engine/base/ProcessValues.h"
#include "engine/base/VozClock.h"
#include "engine/text/CalendarNames.h"
#include "engine/text/DateTime.h"
#include "engine/text/StringUtils.h"
#include "engine/text/TextLookup.h"

#include <cstdlib>

namespace F2 {
namespace {

constexpr std::int64_t kNanosPerSecond = 1000000000;

// The local system clock without the server offset.
std::int64_t localClockNow() {
    return vizevod::VozClock::localNow().time_since_epoch().count();
}

std::string translated(const char* key, const std::string& count) {
    return replaceAll(translateKey(key), "%s", count);
}

std::string twoDigits(std::int64_t value) {
    return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

} // namespace

std::int64_t toDisplayTime(std::int64_t timestamp) {
    return timestamp + displayTimeOffset() * kNanosPerSecond;
}

std::string formatTimeOfDay(std::int64_t timestamp) {
    if (timestamp == 0) {
        return {};
    }
    const std::string clock = formatTime(toDisplayTime(timestamp) / kNanosPerSecond);
    return clock.size() < 5 ? std::string("00:00") : clock.substr(0, 5);
}

std::string fillTimePlaceholder(std::int64_t timestamp, const std::string& text) {
    return replaceAll(text, "%time", formatTimeShort(timestamp / kNanosPerSecond));
}

std::string formatDateTimeByKey(std::int64_t timestamp, const std::string& key) {
    const std::string date =
        formatDayMonthYear(timestamp / kNanosPerSecond, currentLanguage(), false).toUtf8();
    return fillTimePlaceholder(timestamp, replaceAll(translateKey(key), "%date", date));
}

std::string formatRelativeDateTime(std::int64_t timestamp) {
    return formatRelativeDateTime(timestamp, localClockNow());
}

std::string formatRelativeDateTime(std::int64_t timestamp, std::int64_t now) {
    const std::int64_t shown = toDisplayTime(timestamp);
    const std::int64_t shownSec = shown / kNanosPerSecond;
    const std::int64_t nowSec = toDisplayTime(now) / kNanosPerSecond;
    const std::int64_t days = daysBetween(shownSec, nowSec);
    int shownWeekday = weekDay(shownSec);
    if (shownWeekday == 0) {
        shownWeekday = 7;
    }
    const int currentWeekday = weekDay(nowSec);

    const std::string todayAt = translateKey("desktop.platform.time_lastseen_at");
    const std::string yesterday = translateKey("desktop.datepicker yesterday");
    const std::string dayAt = translateKey("desktop.platform.time_lastseen_on_at");
    const std::string tomorrowAt = translateKey("desktop.platform.time_tommorow_at");

    if (days == 0) {
        return fillTimePlaceholder(shown, todayAt);
    }
    if (days == 1) {
        return fillTimePlaceholder(shown, replaceAll(dayAt, "%date", yesterday));
    }
    if (days == -1) {
        return fillTimePlaceholder(shown, tomorrowAt);
    }
    if (days < -7) {
        return formatDayMonthYear(shownSec, currentLanguage(), true).toUtf8() + " " +
               formatTimeShort(shownSec);
    }
    if (days < currentWeekday) {
        const auto& keys = weekdayKeyMap();
        const auto key = keys.find(shownWeekday);
        const std::string weekday = key == keys.end() ? std::string() : translateKey(key->second);
        return fillTimePlaceholder(shown, replaceAll(dayAt, "%date", weekday));
    }
    return formatDateTimeByKey(shown, "desktop.platform.time_lastseen_on_at");
}

std::string formatCountdown(std::int64_t seconds) {
    if (seconds <= 0) {
        return "\u2014";
    }
    const std::int64_t days = seconds / 86400;
    if (days >= 1) {
        const std::string hours = formatTimeShort(seconds).substr(0, 2);
        return translated("desktop.platform.timescale_30d-short", std::to_string(days)) + " " +
               translated("desktop.platform.timescale_3h-short", hours);
    }
    const std::string minutesSeconds = twoDigits(seconds / 60 % 60) + ":" + twoDigits(seconds % 60);
    if (seconds >= 3600) {
        return translated("desktop.platform.timescale_3h-short", twoDigits(seconds / 3600 % 24)) + " " +
               minutesSeconds;
    }
    return minutesSeconds;
}

std::string timescaleLabel(std::int32_t seconds, bool longForm) {
    const std::int32_t s = seconds;
    if (s >= 33696000) {
        return translated(longForm ? "desktop.platform.timescale_1y" : "desktop.platform.timescale_1y-short",
                          std::to_string(s / 31536000));
    }
    if (s >= 5184000) {
        return translated(longForm ? "desktop.platform.timescale_1month"
                                   : "desktop.platform.timescale_1month_short",
                          std::to_string(s / 2592000));
    }
    if (s >= 86400) {
        const char* longKey =
            s >= 172800 ? "desktop.platform.timescale_30d" : "desktop.platform.timescale_7d";
        return translated(longForm ? longKey : "desktop.platform.timescale_30d-short",
                          std::to_string(s / 86400));
    }
    if (s >= 3600) {
        const char* longKey = s >= 7200 ? "desktop.platform.timescale_3h" : "desktop.platform.timescale_1h";
        return translated(longForm ? longKey : "desktop.platform.timescale_3h-short",
                          std::to_string(s / 3600));
    }
    if (s >= 60) {
        const char* longKey = s >= 120 ? "desktop.platform.timescale_5m" : "desktop.platform.timescale_2m";
        return translated(longForm ? longKey : "desktop.platform.timescale_5m-short", std::to_string(s / 60));
    }
    if (s >= 1 && !longForm) {
        return translated("desktop.platform.timescale_1s-short", std::to_string(s));
    }
    return std::to_string(s) + "s";
}

std::string expirationPeriodLabel(int kind) {
    struct Row {
        int kind;
        const char* key;
        int number;
    };
    static constexpr Row kRows[] = {
        {1, "desktop.platform.timescale_5m-short", 1},      {2, "desktop.platform.timescale_5m-short", 5},
        {3, "desktop.platform.timescale_5m-short", 15},     {5, "desktop.platform.timescale_3h-short", 1},
        {6, "desktop.platform.timescale_3h-short", 3},      {7, "desktop.platform.timescale_3h-short", 6},
        {8, "desktop.platform.timescale_30d-short", 1},     {9, "desktop.platform.timescale_30d-short", 7},
        {10, "desktop.platform.timescale_1month_short", 1},
    };
    for (const Row& row : kRows) {
        if (row.kind == kind) {
            return translated(row.key, std::to_string(row.number));
        }
    }
    return {};
}

std::string plotDurationToString(std::int32_t seconds) {
    struct Row {
        std::int32_t seconds;
        const char* number;
        const char* key;
    };
    static constexpr Row kRows[] = {
        {1, "1 ", "desktop.platform.second1"},      {5, "5 ", "desktop.platform.second3"},
        {10, "10 ", "desktop.platform.second3"},    {15, "15 ", "desktop.platform.second3"},
        {30, "30 ", "desktop.platform.second3"},    {60, "1 ", "desktop.platform.minute1"},
        {120, "2 ", "desktop.platform.minute2"},    {300, "5 ", "desktop.platform.minute3"},
        {600, "10 ", "desktop.platform.minute3"},   {900, "15 ", "desktop.platform.minute3"},
        {1800, "30 ", "desktop.platform.minute3"},  {3600, "1 ", "desktop.platform.hour1"},
        {7200, "2 ", "desktop.platform.hour2"},     {14400, "4 ", "desktop.platform.hour2"},
        {28800, "8 ", "desktop.platform.hour3"},    {43200, "12 ", "desktop.platform.hour3"},
        {86400, "1 ", "desktop.platform.day1"},     {604800, "1 ", "desktop.platform.week1"},
        {2592000, "1 ", "desktop.platform.month1"},
    };
    for (const Row& row : kRows) {
        if (row.seconds == seconds) {
            return row.number + translateKey(row.key);
        }
    }
    return "UNDEFINED (VozViewPlotNew::durationToString)";
}

std::string formatUtcOffset(bool withParentheses) {
    const std::int64_t minutes = userUtcOffsetMinutes();
    std::string offset;
    if (minutes != 0) {
        const std::int64_t hours = minutes / 60;
        offset = (minutes > 0 ? "+" : "") + std::to_string(hours);
        const std::int64_t rest = minutes - hours * 60;
        if (rest != 0) {
            offset += ":" + std::to_string(std::llabs(rest));
        }
    }
    return withParentheses ? "(UTC" + offset + ")" : "UTC" + offset;
}

std::int64_t priceChangePeriodForType(int instrumentType) {
    switch (instrumentType) {
    case 1:  // binary option
    case 7:  // digital option
    case 18: // exchange option
        return 3600;
    case 3: // turbo option
        return 300;
    case 8:  // CFD
    case 9:  // forex
    case 10: // crypto
        return 86400;
    default:
        return 0;
    }
}

ExpirationTimeText expirationTimeText(std::int64_t seconds) {
    if (seconds < 60) {
        return {"desktop.expiration.time.sec", "value", std::to_string(seconds)};
    }
    return {"desktop.platform.timescale_2m", "s", std::to_string(seconds / 60)};
}

} // namespace F2
