#include "engine/text/CalendarNames.h"

#include <gtest/gtest.h>

namespace F2 {
namespace {

TEST(CalendarNamesTest, TablesCoverTheirLanguagesWithoutGaps) {
    const std::vector<std::string> monthLanguages = {"en", "ru", "es", "se", "pl", "de", "nl", "fr",
                                                     "it", "id", "cn", "kr", "pt", "no", "tr"};
    const std::vector<std::string> weekdayLanguages = {"en", "ru", "es", "se", "pl", "de",
                                                       "nl", "fr", "it", "id", "cn", "kr"};
    for (const auto* table : {&monthNamesByLanguage(), &shortMonthNamesByLanguage()}) {
        ASSERT_EQ(table->size(), monthLanguages.size());
        for (std::size_t i = 0; i < table->size(); ++i) {
            EXPECT_EQ((*table)[i].first, monthLanguages[i]);
            for (const UString& name : (*table)[i].second) {
                EXPECT_FALSE(name.isEmpty()) << (*table)[i].first;
            }
        }
    }
    ASSERT_EQ(weekdayAbbreviationsByLanguage().size(), weekdayLanguages.size());
    for (std::size_t i = 0; i < weekdayLanguages.size(); ++i) {
        EXPECT_EQ(weekdayAbbreviationsByLanguage()[i].first, weekdayLanguages[i]);
        for (const UString& name : weekdayAbbreviationsByLanguage()[i].second) {
            EXPECT_FALSE(name.isEmpty()) << weekdayLanguages[i];
        }
    }
}

TEST(CalendarNamesTest, NamesByLanguage) {
    const auto find = [](const auto& table, const std::string& language) {
        for (const auto& entry : table) {
            if (entry.first == language) {
                return entry.second;
            }
        }
        return table.front().second;
    };
    // Chinese and Korean short names are the full names.
    EXPECT_EQ(find(shortMonthNamesByLanguage(), "cn")[10].toUtf8(), "十一月");
    EXPECT_EQ(find(shortMonthNamesByLanguage(), "kr")[10].toUtf8(), "십일월");
    EXPECT_EQ(find(monthNamesByLanguage(), "tr")[4].toUtf8(), "Mayıs");
    EXPECT_EQ(find(shortMonthNamesByLanguage(), "fr")[7].toUtf8(), "Aout");
    EXPECT_EQ(find(shortMonthNamesByLanguage(), "pl")[9].toUtf8(), "Paź");
    EXPECT_EQ(find(weekdayAbbreviationsByLanguage(), "se")[4].toUtf8(), "TORS");
    EXPECT_EQ(find(weekdayAbbreviationsByLanguage(), "se")[0].toUtf8(), "SÖN");
    EXPECT_EQ(find(weekdayAbbreviationsByLanguage(), "kr")[6].toUtf8(), "토요일");
}

TEST(CalendarNamesTest, WeekdayKeysRunFromMondayToSunday) {
    EXPECT_EQ(weekdayKeyMap().count(0), 0u);
    EXPECT_EQ(weekdayKeyMap().count(8), 0u);
    EXPECT_EQ(weekdayKeyMap().at(1), "desktop.platform.week_mon");
    EXPECT_EQ(weekdayKeyMap().at(7), "desktop.platform.week_sun");
    EXPECT_EQ(weekdayShortKeyMap().at(4), "desktop.platform.week_short_thu");
    EXPECT_EQ(weekdayShortKeyMap().size(), 7u);
}

} // namespace
} // namespace F2
