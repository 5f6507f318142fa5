#include "engine/text/Durations.h"

#include "engine/base/ProcessValues.h"
#include "engine/text/MVLocalization.h"
#include "engine/text/TextLookup.h"

#include <gtest/gtest.h>
#include <map>

namespace F2 {
namespace {

// A small English table; plural families are keyed "<key>_form1/2/3", chosen by a simplified rule.
class DurationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_language = currentLanguage();
        currentLanguage() = "en";
        setTextLookup(
            [this](const std::string& key) {
                const auto it = m_table.find(key);
                return it != m_table.end() ? it->second : std::string();
            },
            [this](const std::string& key, std::int32_t count) {
                const auto it = m_table.find(key + (count == 1 ? "_form1" : "_form2"));
                return it != m_table.end() ? it->second : std::string();
            });
    }
    void TearDown() override {
        setTextLookup({}, {});
        currentLanguage() = m_language;
    }

    std::map<std::string, std::string> m_table = {
        {"desktop.platform.timescale_3h-short", "%sh"},
        {"desktop.platform.timescale_30d-short", "%sd"},
        {"desktop.platform.profile.lastseen1minute", "last seen a minute ago"},
        {"desktop.platform.profile.lastseen3minutes", "last seen %s minutes ago"},
        {"desktop.platform.profile.lastseen1hour", "last seen an hour ago"},
        {"desktop.platform.profile.lastseen3hours", "last seen %s hours ago"},
        {"desktop.platform.profile.lastseen_a_long_time_ago", "last seen a long time ago"},
        {"desktop.platform.profile.lastseen_at", "last seen today at %time"},
        {"desktop.platform.profile.lastseen_on_at", "last seen %date at %time"},
        {"minutes_form1", "%s minute"},
        {"minutes_form2", "%s minutes"},
        {"minutes_plain", "%s min"},
    };
    std::string m_language;
};

TEST_F(DurationsTest, LastSeenPicksTheTextByElapsedTime) {
    const std::int64_t now = 1704506400; // 2024-01-06 02:00 UTC
    const struct {
        std::int64_t elapsed;
        const char* text;
    } cases[] = {
        {-50, "last seen a minute ago"},    {0, "last seen a minute ago"},
        {119, "last seen a minute ago"},    {120, "last seen 2 minutes ago"},
        {3599, "last seen 59 minutes ago"}, {3600, "last seen an hour ago"},
        {7199, "last seen an hour ago"},    {7200, "last seen 2 hours ago"},
        {14399, "last seen 3 hours ago"},   {14400, "last seen 5 Jan at 22:00"},
        {now, "last seen a long time ago"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lastSeenText(c.elapsed, now, 0), c.text) << c.elapsed;
    }
}

TEST_F(DurationsTest, LastSeenComparesDatesAfterTheDisplayOffset) {
    // Seen 2024-01-05 18:30 UTC, now 23:00 UTC: the same UTC day, but three hours later the shown
    // times are 21:30 on the 5th and 02:00 on the 6th.
    const std::int64_t now = 1704495600;
    EXPECT_EQ(lastSeenText(16200, now, 0), "last seen today at 18:30");
    EXPECT_EQ(lastSeenText(16200, now, 10800), "last seen 5 Jan at 21:30");
    EXPECT_EQ(lastSeenText(16200, now, -3600), "last seen today at 17:30");
    // Year boundary: seen 2024-12-31 20:00, now 2025-01-01 01:00.
    EXPECT_EQ(lastSeenText(18000, 1735693200, 0), "last seen 31 Dec at 20:00");
    // A shift that makes the shown time negative reads as the epoch.
    EXPECT_EQ(lastSeenText(20000, 30000, -20000), "last seen today at 00:00");
}

TEST_F(DurationsTest, CountTextsUsePluralFormsThenThePlainKey) {
    EXPECT_EQ(translateMinutesCount(125, "minutes"), "2 minutes");
    EXPECT_EQ(translateMinutesCount(60, "minutes"), "1 minute");
    EXPECT_EQ(translateMinutesCount(125, "minutes_plain"), "2 min");
    EXPECT_EQ(translateHoursCount(7300, "minutes_plain"), "2 min");
    EXPECT_EQ(translateMinutesCount(125, "unknown"), "");
}

TEST_F(DurationsTest, CountdownTexts) {
    const struct {
        std::int64_t seconds;
        const char* text;
        const char* colonText;
    } cases[] = {
        {0, "00:00", "00:00"},
        {187, "03:07", "03:07"},
        {3599, "59:59", "59:59"},
        {3600, "01h 00:00", "01:00:00"},
        {18187, "05h 03:07", "05:03:07"},
        {86399, "23h 59:59", "23:59:59"},
        {86400, "1d 00h 00:00", "1d 00:00:00"},
        {93784, "1d 02h 03:04", "1d 02:03:04"},
        {12 * 86400 + 59, "12d 00h 00:59", "12d 00:00:59"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatDuration(c.seconds, false), c.text) << c.seconds;
        EXPECT_EQ(formatDuration(c.seconds, true), c.colonText) << c.seconds;
    }
    EXPECT_EQ(formatDurationHours(false, "07"), "07h ");
    EXPECT_EQ(formatDurationHours(true, "07"), "07:");
}

TEST(DurationsStringTableTest, TextsComeFromTheProcessWideStringTable) {
    MVLocalization& store = MVLocalization::instance();
    store.addMessage("dates.test.min_form1", "%s minute");
    store.addMessage("dates.test.min_form2", "%s minutes (few)");
    store.addMessage("dates.test.min_form3", "%s minutes");
    store.addMessage("dates.test.plain", "%s min");
    store.addMessage("desktop.platform.profile.lastseen1minute", "last seen a minute ago");
    EXPECT_EQ(translateMinutesCount(21 * 60 + 5, "dates.test.min"), "21 minute");
    EXPECT_EQ(translateMinutesCount(125, "dates.test.min"), "2 minutes (few)");
    EXPECT_EQ(translateMinutesCount(11 * 60, "dates.test.min"), "11 minutes");
    EXPECT_EQ(translateHoursCount(7300, "dates.test.plain"), "2 min");
    EXPECT_EQ(lastSeenText(10, 1000, 0), "last seen a minute ago");
}

TEST(DurationsTextTest, CompactClockShowsHoursOnlyWhenNeeded) {
    const struct {
        std::int64_t seconds;
        const char* text;
    } cases[] = {
        {0, "0:00"},         {7, "0:07"},         {65, "1:05"},      {600, "10:00"},
        {3599, "59:59"},     {3600, "1:00:00"},   {3723, "1:02:03"}, {36000, "10:00:00"},
        {86399, "23:59:59"}, {86400 + 5, "0:05"}, // hours are taken modulo a day
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatClockCompact(c.seconds), c.text) << c.seconds;
    }
}

TEST(DurationsTextTest, IntToString) {
    for (const std::int32_t value : {0, 7, -42, 2147483647, -2147483647 - 1}) {
        EXPECT_EQ(intToString(value), std::to_string(value));
    }
}

TEST(DurationsTextTest, ParsesIso8601Durations) {
    const struct {
        const char* text;
        std::int64_t seconds;
    } cases[] = {
        {"P30D", 2592000},
        {"P1Y", 31536000},
        {"P2M", 5184000},
        {"PT1H30M", 5400},
        {"PT10.5S", 10},
        {"P1W1D", 691200},
        {"P1DT", 86400},
        {"P1Y1M1W1DT1H1M1S", 31536000 + 2592000 + 8 * 86400 + 3661},
        {"P", 0},
        {"PT", 0},
        {"", 0},
        {"1D", 0},
        {"p1d", 0},
        {"P1D ", 0},
        {"P-1D", 0},
        {"P1.5D", 0},
        {"PT1S1M", 0},
        {"P99999999999D", 0}, // beyond 32 bits
        {"P100Y", 3153600000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseIso8601Duration(c.text), c.seconds) << c.text;
    }
}

} // namespace
} // namespace F2
