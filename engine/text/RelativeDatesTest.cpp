#include "engine/text/RelativeDates.h"

#include "engine/base/ProcessValues.h"
#include "engine/text/DateTime.h"
#include "engine/text/TextLookup.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace F2 {
namespace {

// Nanoseconds of a UTC date and time; month 1-12.
std::int64_t at(int year, int month, int day, int hours, int minutes, int seconds = 0) {
    return makeUtcTime(seconds, minutes, hours, day, month - 1, year) * 1000000000;
}

const std::map<std::string, std::string>& englishTexts() {
    static const std::map<std::string, std::string> texts = {
        {"desktop.platform.time_lastseen_at", "Today at %time"},
        {"desktop.datepicker yesterday", "Yesterday"},
        {"desktop.platform.time_lastseen_on_at", "%date at %time"},
        {"desktop.platform.time_tommorow_at", "Tomorrow at %time"},
        {"desktop.platform.week_mon", "Monday"},
        {"desktop.platform.week_tue", "Tuesday"},
        {"desktop.platform.week_wed", "Wednesday"},
        {"desktop.platform.week_thu", "Thursday"},
        {"desktop.platform.week_fri", "Friday"},
        {"desktop.platform.week_sat", "Saturday"},
        {"desktop.platform.week_sun", "Sunday"},
        {"desktop.platform.timescale_1y", "%s years"},
        {"desktop.platform.timescale_1y-short", "%sy"},
        {"desktop.platform.timescale_1month", "%s months"},
        {"desktop.platform.timescale_1month_short", "%sm"},
        {"desktop.platform.timescale_30d", "%s days"},
        {"desktop.platform.timescale_7d", "%s day"},
        {"desktop.platform.timescale_30d-short", "%sd"},
        {"desktop.platform.timescale_3h", "%s hours"},
        {"desktop.platform.timescale_1h", "%s hour"},
        {"desktop.platform.timescale_3h-short", "%sh"},
        {"desktop.platform.timescale_5m", "%s min"},
        {"desktop.platform.timescale_2m", "%s min"},
        {"desktop.platform.timescale_5m-short", "%sm"},
        {"desktop.platform.timescale_1s-short", "%ss"},
        {"desktop.platform.second1", "second"},
        {"desktop.platform.second3", "seconds"},
        {"desktop.platform.minute1", "minute"},
        {"desktop.platform.minute2", "minutes"},
        {"desktop.platform.minute3", "minutes"},
        {"desktop.platform.hour1", "hour"},
        {"desktop.platform.hour2", "hours"},
        {"desktop.platform.hour3", "hours"},
        {"desktop.platform.day1", "day"},
        {"desktop.platform.week1", "week"},
        {"desktop.platform.month1", "month"},
    };
    return texts;
}

class RelativeDates : public ::testing::Test {
protected:
    void SetUp() override {
        setTextLookup(
            [](const std::string& key) {
                auto it = englishTexts().find(key);
                return it == englishTexts().end() ? std::string() : it->second;
            },
            {});
        m_language = currentLanguage();
        currentLanguage() = "en";
    }
    void TearDown() override {
        setTextLookup({}, {});
        displayTimeOffset() = 0;
        userUtcOffsetMinutes() = 0;
        currentLanguage() = m_language;
    }

private:
    std::string m_language;
};

TEST_F(RelativeDates, WordsByDayDistance) {
    const std::int64_t wednesday = at(2024, 3, 13, 10, 0);
    const std::int64_t sunday = at(2024, 3, 17, 10, 0);
    const std::int64_t monday = at(2024, 3, 18, 10, 0);
    const struct {
        const char* name;
        std::int64_t shown;
        std::int64_t now;
        const char* text;
    } cases[] = {
        {"later today", at(2024, 3, 13, 14, 30), wednesday, "Today at 14:30"},
        {"yesterday", at(2024, 3, 12, 9, 5), wednesday, "Yesterday at 09:05"},
        {"tomorrow", at(2024, 3, 14, 8, 0), wednesday, "Tomorrow at 08:00"},
        {"three days ahead", at(2024, 3, 16, 12, 0), wednesday, "Saturday at 12:00"},
        {"a week ahead", at(2024, 3, 20, 12, 0), wednesday, "Wednesday at 12:00"},
        {"eight days ahead", at(2024, 3, 21, 12, 0), wednesday, "21 Mar 2024 12:00"},
        {"earlier this week", at(2024, 3, 11, 12, 0), wednesday, "Monday at 12:00"},
        {"last week", at(2024, 3, 10, 12, 0), wednesday, "10 Mar at 12:00"},
        {"Sunday: no weekday names", at(2024, 3, 15, 12, 0), sunday, "15 Mar at 12:00"},
        {"Monday: yesterday only", at(2024, 3, 16, 12, 0), monday, "16 Mar at 12:00"},
        {"just before midnight", at(2024, 3, 12, 23, 59, 59), at(2024, 3, 13, 0, 0, 30),
         "Yesterday at 23:59"},
        {"just after midnight", at(2024, 3, 13, 0, 0, 0), at(2024, 3, 12, 23, 59, 59), "Tomorrow at 00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatRelativeDateTime(c.shown, c.now), c.text) << c.name;
    }
}

TEST_F(RelativeDates, DisplayOffsetMovesTheDayBoundary) {
    const std::int64_t now = at(2024, 3, 12, 22, 0); // 01:00 on the 13th at UTC+3
    EXPECT_EQ(formatRelativeDateTime(at(2024, 3, 12, 21, 30), now), "Today at 21:30");
    EXPECT_EQ(formatRelativeDateTime(at(2024, 3, 12, 20, 30), now), "Today at 20:30");

    displayTimeOffset() = 10800;
    EXPECT_EQ(formatRelativeDateTime(at(2024, 3, 12, 21, 30), now), "Today at 00:30");
    EXPECT_EQ(formatRelativeDateTime(at(2024, 3, 12, 20, 30), now), "Yesterday at 23:30");
    EXPECT_EQ(formatTimeOfDay(at(2024, 3, 12, 21, 30)), "00:30");
    EXPECT_EQ(toDisplayTime(0), 10800LL * 1000000000);

    displayTimeOffset() = -3600;
    EXPECT_EQ(formatTimeOfDay(at(2024, 3, 12, 0, 15)), "23:15");
}

TEST_F(RelativeDates, ClockAndDatePlaceholders) {
    EXPECT_EQ(formatTimeOfDay(0), "");
    EXPECT_EQ(formatTimeOfDay(at(2024, 3, 12, 7, 4, 59)), "07:04");
    EXPECT_EQ(fillTimePlaceholder(at(2024, 3, 12, 7, 4), "%time - %time"), "07:04 - 07:04");
    EXPECT_EQ(formatDateTimeByKey(at(2024, 3, 5, 7, 4), "desktop.platform.time_lastseen_on_at"),
              "5 Mar at 07:04");
}

TEST_F(RelativeDates, Countdown) {
    const struct {
        std::int64_t seconds;
        const char* text;
    } cases[] = {
        {0, "—"},
        {-5, "—"},
        {59, "00:59"},
        {1, "00:01"},
        {3599, "59:59"},
        {3600, "01h 00:00"},
        {86399, "23h 59:59"},
        {86400, "1d 00h"},
        {90061, "1d 01h"},
        {2 * 86400 + 5 * 3600 + 59, "2d 05h"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatCountdown(c.seconds), c.text) << c.seconds;
    }
}

TEST_F(RelativeDates, TimescaleLabelsAtRangeEdges) {
    const struct {
        std::int32_t seconds;
        const char* longText;
        const char* shortText;
    } cases[] = {
        {-5, "-5s", "-5s"},
        {0, "0s", "0s"},
        {1, "1s", "1s"},
        {59, "59s", "59s"},
        {60, "1 min", "1m"},
        {119, "1 min", "1m"},
        {120, "2 min", "2m"},
        {3599, "59 min", "59m"},
        {3600, "1 hour", "1h"},
        {7199, "1 hour", "1h"},
        {7200, "2 hours", "2h"},
        {86399, "23 hours", "23h"},
        {86400, "1 day", "1d"},
        {172799, "1 day", "1d"},
        {172800, "2 days", "2d"},
        {5183999, "59 days", "59d"},
        {5184000, "2 months", "2m"},
        {33695999, "12 months", "12m"},
        {33696000, "1 years", "1y"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(timescaleLabel(c.seconds, true), c.longText) << c.seconds;
        EXPECT_EQ(timescaleLabel(c.seconds, false), c.shortText) << c.seconds;
    }
}

TEST_F(RelativeDates, FixedPeriodLabels) {
    const char* expirations[] = {"", "1m", "5m", "15m", "", "1h", "3h", "6h", "1d", "7d", "1m", ""};
    for (int kind = 0; kind < 12; ++kind) {
        EXPECT_EQ(expirationPeriodLabel(kind), expirations[kind]) << kind;
    }

    EXPECT_EQ(plotDurationToString(1), "1 second");
    EXPECT_EQ(plotDurationToString(15), "15 seconds");
    EXPECT_EQ(plotDurationToString(120), "2 minutes");
    EXPECT_EQ(plotDurationToString(14400), "4 hours");
    EXPECT_EQ(plotDurationToString(43200), "12 hours");
    EXPECT_EQ(plotDurationToString(2592000), "1 month");
    EXPECT_EQ(plotDurationToString(45), "UNDEFINED (VozViewPlotNew::durationToString)");

    EXPECT_EQ(priceChangePeriodForType(1), 3600);
    EXPECT_EQ(priceChangePeriodForType(3), 300);
    EXPECT_EQ(priceChangePeriodForType(10), 86400);
    EXPECT_EQ(priceChangePeriodForType(4), 0);
}

TEST_F(RelativeDates, UtcOffsetLabel) {
    const struct {
        std::int64_t minutes;
        const char* text;
    } cases[] = {
        {0, "UTC"}, {180, "UTC+3"}, {330, "UTC+5:30"}, {-210, "UTC-3:30"}, {-300, "UTC-5"}, {345, "UTC+5:45"},
    };
    for (const auto& c : cases) {
        userUtcOffsetMinutes() = c.minutes;
        EXPECT_EQ(formatUtcOffset(false), c.text);
        EXPECT_EQ(formatUtcOffset(true), std::string("(") + c.text + ")");
    }
}

struct RecordingElement {
    std::string key;
    std::string name;
    std::string value;
    void setTextLocKey(const std::string& k) { key = k; }
    void setTextNamedArgument(const std::string& n, const std::string& v) {
        name = n;
        value = v;
    }
};

TEST_F(RelativeDates, ExpirationTimeSwitchesToMinutesAtSixty) {
    RecordingElement element;
    setExpirationTimeText(&element, 59);
    EXPECT_EQ(element.key, "desktop.expiration.time.sec");
    EXPECT_EQ(element.name, "value");
    EXPECT_EQ(element.value, "59");
    setExpirationTimeText(&element, 179);
    EXPECT_EQ(element.key, "desktop.platform.timescale_2m");
    EXPECT_EQ(element.name, "s");
    EXPECT_EQ(element.value, "2");
    setExpirationTimeText(&element, -4);
    EXPECT_EQ(element.value, "-4");
    setExpirationTimeText<RecordingElement>(nullptr, 10);
}

} // namespace
} // namespace F2
