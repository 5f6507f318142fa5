#include "engine/net/http/HttpDate.h"

#include <gtest/gtest.h>

namespace {

using namespace F2::core::http;

constexpr TimePoint seconds(std::int64_t s) {
    return s * kTicksPerSecond;
}

TEST(HttpDate, TheThreeFormsReadAsTheSameInstant) {
    const TimePoint expected = seconds(784111777);
    for (const char* text : {"Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT",
                             "Sun Nov  6 08:49:37 1994", "received: Sun, 6 nov 1994 08:49:37 GMT (cached)"}) {
        bool ok = false;
        EXPECT_EQ(parseHttpDate(text, &ok), expected) << text;
        EXPECT_TRUE(ok) << text;
    }
    EXPECT_EQ(formatHttpDate(expected, 0), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(formatHttpDate(expected, 1), "1994-11-06T08:49:37Z");
    EXPECT_EQ(formatHttpDate(expected, 2), "");
    EXPECT_EQ(formatHttpDate(kNoTime, 0), "Fri, 31 Dec 9999 12:00:00 GMT");
}

TEST(HttpDate, TwoDigitYearsAndFailures) {
    EXPECT_EQ(formatHttpDate(parseHttpDate("Thu, 01-Jan-69 00:00:00 GMT"), 1), "2069-01-01T00:00:00Z");
    EXPECT_EQ(formatHttpDate(parseHttpDate("Thu, 01-Jan-70 00:00:00 GMT"), 1), "1970-01-01T00:00:00Z");
    EXPECT_EQ(formatHttpDate(parseHttpDate("Sat, 29 Feb 2020 23:59:60 GMT"), 1), "2020-03-01T00:00:00Z");
    for (const char* text : {"Sun, 06 Foo 1994 08:49:37 GMT", "Sun, 06 Nov 1994 08:49:37", "", "tomorrow",
                             "Sun, 06 Nov 1994 99999999999:49:37 GMT", "Sun, 06 Nov 1994 08:49:37 \xff",
                             "Sun Nov  6 08:49:37 70172272"}) {
        bool ok = true;
        EXPECT_EQ(parseHttpDate(text, &ok), kNoTime) << text;
        EXPECT_FALSE(ok) << text;
    }
    EXPECT_EQ(monthFromName("dEc"), 11);
    EXPECT_EQ(monthFromName("Dece"), 12);
}

TEST(HttpDate, Iso8601Forms) {
    struct Case {
        const char* text;
        const char* utc; // kind 1 of the result; nullptr: fails
        std::int64_t extraMs = 0;
    };
    const Case cases[] = {
        {"2021", "2021-01-01T00:00:00Z"},
        {"2021-05", "2021-05-01T00:00:00Z"},
        {"2021-05-17", "2021-05-17T00:00:00Z"},
        {"20210517", "2021-05-17T00:00:00Z"},
        {"2021-137", "2021-05-17T00:00:00Z"},
        {"2021-W01-1", "2021-01-01T00:00:00Z"},
        {"2021-W02", "2021-01-08T00:00:00Z"},
        {"2021-05-17T10:20:30Z", "2021-05-17T10:20:30Z"},
        {"2021-05-17T10:20", "2021-05-17T10:20:00Z"},
        {"2021-05-17T10:20:30+02:00", "2021-05-17T08:20:30Z"},
        {"2021-05-17T10:20:30+0200", "2021-05-17T08:20:30Z"},
        {"2021-05-17T10:20:30-01:30", "2021-05-17T11:50:30Z"},
        {"2021-05-17T10:20:30.123Z", "2021-05-17T10:20:30Z", 123},
        {"2021-05-17T10:20:30.12+02:00", "2021-05-17T10:20:30Z"},
        {"2021-05-17T10", nullptr},
        {"21", nullptr},
        {"abcd", nullptr},
    };
    for (const Case& c : cases) {
        bool ok = false;
        const TimePoint t = parseIso8601Date(c.text, &ok);
        if (!c.utc) {
            EXPECT_FALSE(ok) << c.text;
            EXPECT_EQ(t, kNoTime) << c.text;
            continue;
        }
        EXPECT_TRUE(ok) << c.text;
        EXPECT_EQ(formatHttpDate(t, 1), c.utc) << c.text;
        EXPECT_EQ(t % kTicksPerSecond, c.extraMs * 10000) << c.text;
    }
}

TEST(HttpDate, CalendarFields) {
    std::tm fields{};
    fields.tm_year = 94;
    fields.tm_mon = 10;
    fields.tm_mday = 6;
    fields.tm_hour = 8;
    fields.tm_min = 49;
    fields.tm_sec = 37;
    EXPECT_EQ(timeFromCalendar(fields), seconds(784111777));
    fields.tm_mon = 22; // rolls into the next year
    EXPECT_EQ(formatHttpDate(timeFromCalendar(fields), 1), "1995-11-06T08:49:37Z");
    fields.tm_isdst = 1;
    EXPECT_EQ(formatHttpDate(timeFromCalendar(fields), 1), "1995-11-06T07:49:37Z");
}

} // namespace
