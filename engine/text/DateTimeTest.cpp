#include "engine/text/DateTime.h"

#include "engine/base/ProcessValues.h"
#include "engine/text/TextLookup.h"

#include <gtest/gtest.h>

namespace F2 {
namespace {

std::string utf8(const UString& text) {
    return text.toUtf8();
}

TEST(DateTimeTest, BreaksTimestampsDownInUtc) {
    struct Case {
        std::int64_t timestamp;
        DateTimeParts parts;
    };
    const Case cases[] = {
        {0, {1, 0, 1970, 4, 0, 0, 0}},
        {-5, {1, 0, 1970, 4, 0, 0, 0}}, // negative reads as the epoch
        {951782400, {29, 1, 2000, 2, 0, 0, 0}},
        {1709208000, {29, 1, 2024, 4, 12, 0, 0}},
        {4107542400, {1, 2, 2100, 1, 0, 0, 0}}, // 2100 is not a leap year
        {946684799, {31, 11, 1999, 5, 23, 59, 59}},
        {2147483648, {19, 0, 2038, 2, 3, 14, 8}},
        {32503679999, {31, 11, 2999, 2, 23, 59, 59}},
        {32535216000, {0, 0, 0, 0, 0, 0, 0}}, // year 3001 does not break down
    };
    for (const Case& c : cases) {
        const DateTimeParts p = dateTimeParts(c.timestamp);
        EXPECT_EQ(p.day, c.parts.day) << c.timestamp;
        EXPECT_EQ(p.month, c.parts.month) << c.timestamp;
        EXPECT_EQ(p.year, c.parts.year) << c.timestamp;
        EXPECT_EQ(p.weekday, c.parts.weekday) << c.timestamp;
        EXPECT_EQ(p.hours, c.parts.hours) << c.timestamp;
        EXPECT_EQ(p.minutes, c.parts.minutes) << c.timestamp;
        EXPECT_EQ(p.seconds, c.parts.seconds) << c.timestamp;

        int day = -1, month = -1, year = -1, weekday = -1;
        splitDate(c.timestamp, day, month, year, weekday);
        EXPECT_EQ(day, c.parts.day);
        EXPECT_EQ(month, c.parts.month);
        EXPECT_EQ(year, c.parts.year);
        EXPECT_EQ(weekday, c.parts.weekday);
        EXPECT_EQ(weekDay(c.timestamp), c.parts.weekday);
        int hours = -1, minutes = -1, seconds = -1;
        timeOfDayParts(c.timestamp, hours, minutes, seconds);
        EXPECT_EQ(hours, c.parts.hours);
        EXPECT_EQ(minutes, c.parts.minutes);
        EXPECT_EQ(seconds, c.parts.seconds);
    }
}

TEST(DateTimeTest, CountsCalendarDaysIgnoringTimeOfDay) {
    struct Case {
        std::int64_t from;
        std::int64_t to;
        std::int64_t days;
    };
    const Case cases[] = {
        {1704024000, 1704067200, 1},                 // 2023-12-31 12:00 to 2024-01-01 00:00
        {1735603200, 1735689600, 1},                 // 2024-12-31 to 2025-01-01
        {1704067200, 1704067200 + 86399, 0},         // same day 00:00 and 23:59:59
        {1704067200, 1704024000, -1},                // reversed
        {1709208000 - 86400, 1709208000 + 86400, 2}, // across 29 February
        {-100, 86400, 1},                            // negative reads as the epoch
        {0, 32535216000, 0},                         // a date that does not break down
    };
    for (const Case& c : cases) {
        EXPECT_EQ(daysBetween(c.from, c.to), c.days) << c.from << " " << c.to;
    }
}

TEST(DateTimeTest, ReadsUtcDateTimeTexts) {
    struct Case {
        std::string text;
        std::int64_t timestamp;
    };
    const Case cases[] = {
        {"1970-01-02 00:00:00.000", 86400},
        {"2024-01-05 09:07:00.123", 1704445620},
        {"2038-01-19 03:14:08.000", 2147483648},
        {"2023-13-01 00:00:00.000", 1704067200},                     // month 13 is January of the next year
        {"2024-02-30 00:00:00.000", 1709208000 - 12 * 3600 + 86400}, // carries into March
        {"2024-01-05 09:07:00", 0},                                  // no fraction: wrong length
        {"2024-01-05 09:07:00.1234", 0},                             // too long
        {"", 0},
        {"1970-01-02 xx:00:00.000", 86400}, // non-digits read as 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseUtcDateTime(c.text), c.timestamp) << c.text;
    }
    EXPECT_EQ(makeUtcTime(0, 4, 7, 5, 2, 2024), 1709622240);
    EXPECT_EQ(makeUtcTime(0, 0, 0, 1, -1, 2024), 1701388800); // month -1 is December of the year before
    EXPECT_EQ(makeUtcTime(60, 59, 23, 31, 11, 1999), 946684800);
}

TEST(DateTimeTest, LooksUpNamesWithClampingAndEnglishFallback) {
    EXPECT_EQ(utf8(monthName(12, "en")), "December");
    EXPECT_EQ(utf8(monthName(-1, "xx")), "January");
    EXPECT_EQ(utf8(monthName(2, "")), "March");
    EXPECT_EQ(utf8(monthName(2, "DE")), "March"); // codes are case-sensitive
    EXPECT_EQ(utf8(monthName(2, "de")), "März");
    EXPECT_EQ(utf8(shortMonthName(0, "cn")), "一月");
    EXPECT_EQ(utf8(shortMonthName(11, "tr")), "Ara");
    EXPECT_EQ(monthNameUtf8(1, "de"), "Januar");
    EXPECT_EQ(monthNameUtf8(0, "de"), "Januar");
    EXPECT_EQ(shortMonthNameUtf8(5, "ru"), "Май");
    EXPECT_EQ(utf8(weekdayAbbreviation(1, "pt")), "MON");
    EXPECT_EQ(utf8(weekdayAbbreviation(4, "se")), "TORS");
    EXPECT_EQ(utf8(weekdayAbbreviation(9, "es")), "SÁB");
    EXPECT_EQ(utf8(weekdayAbbreviation(-2, "ru")), "ВС");
}

TEST(DateTimeTest, WritesDateTexts) {
    const std::int64_t march5 = 1709622240; // 2024-03-05 07:04 UTC
    EXPECT_EQ(utf8(formatDate(-5, "en")), "1 January");
    EXPECT_EQ(utf8(formatDate(march5, "fr")), "5 Mars");
    EXPECT_EQ(utf8(formatDayMonthCommaYear(march5, "en", true)), "5 March, 2024");
    EXPECT_EQ(utf8(formatDayMonthCommaYear(march5, "en", false)), "5 March");
    EXPECT_EQ(utf8(formatDayMonthYear(march5, "en", true)), "5 Mar 2024");
    EXPECT_EQ(utf8(formatDayMonthYear(march5, "nl", false)), "5 Mrt");
    EXPECT_EQ(utf8(formatDayMonthYearTime(march5, "en", true)), "5 Mar 2024, 07:04");
    EXPECT_EQ(utf8(formatDayMonthYearTime(946684799, "en", false)), "31 Dec, 23:59");
    EXPECT_EQ(utf8(formatDateNumeric(march5)), "2024.03.05");
    EXPECT_EQ(utf8(formatDateNumeric(946684799)), "1999.12.31");
    EXPECT_EQ(utf8(formatDayMonthFromParts(dateTimeParts(march5), "pl")), "5 Marzec");
    // A date that does not break down shows its zero fields.
    EXPECT_EQ(utf8(formatDate(32535216000, "en")), "0 January");
}

TEST(DateTimeTest, WritesClockTexts) {
    EXPECT_EQ(formatTime(90061), "01:01:01");
    EXPECT_EQ(formatTime(0), "00:00:00");
    EXPECT_EQ(formatTime(86399), "23:59:59");
    EXPECT_EQ(formatTimeShort(1704445620), "09:07");
    EXPECT_EQ(formatTimeWithMillis(3723004), "01:02:03.004");
    EXPECT_EQ(formatTimeWithMillis(999), "00:00:00.999");
    int d[6] = {};
    clockDigits(45296, d[0], d[1], d[2], d[3], d[4], d[5]); // 12:34:56
    EXPECT_EQ((std::vector<int>(d, d + 6)), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST(DateTimeTest, FormatsWithPatterns) {
    EXPECT_EQ(formatUtcTime(1709622240, "{:%Y-%m-%d %H:%M:%S}"), "2024-03-05 07:04:00");
    EXPECT_EQ(formatUtcTime(-1, "{:%Y-%m-%d %H:%M:%S}"), "1970-01-01 00:00:00");
    EXPECT_EQ(formatUtcTime(32535216000, "{:%Y}"), "");
    EXPECT_EQ(formatUtcTime(0, "{:%Y"), ""); // a broken pattern gives an empty text

    EXPECT_EQ(formatLocalTime(1709622240, "%d.%m.%Y").size(), 10u);
    EXPECT_EQ(formatLocalTime(1709622240, std::string(128, 'x')), "");
    EXPECT_EQ(formatLocalTime(1709622240, std::string(127, 'x')), std::string(127, 'x'));
}

TEST(DateTimeTest, SubstitutesDateAndTimePlaceholders) {
    const std::int64_t jan5 = 1704445620; // 2024-01-05 09:07 UTC
    setTextLookup(
        [](const std::string& key) {
            if (key == "at") {
                return std::string("%date at %time");
            }
            return key == "plain" ? std::string("no placeholders") : std::string();
        },
        {});
    const std::string language = currentLanguage();
    currentLanguage() = "en";
    EXPECT_EQ(substituteDateTime(jan5, "at"), "5 Jan at 09:07");
    EXPECT_EQ(substituteDateTime(jan5, "plain"), "no placeholders");
    EXPECT_EQ(substituteDateTime(jan5, "missing"), "");
    currentLanguage() = "de";
    EXPECT_EQ(substituteDateTime(jan5 + 31 * 86400, "at"), "5 Feb at 09:07");
    currentLanguage() = language;
    setTextLookup({}, {});

    EXPECT_EQ(substituteTime(jan5, UString::fromUtf8("%time-%time %tim")), "09:07-09:07 %tim");
}

} // namespace
} // namespace F2
