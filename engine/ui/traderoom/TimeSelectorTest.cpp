#include "engine/ui/traderoom/TimeSelector.h"

#include "engine/text/DateTime.h"
#include "engine/text/DisplayTime.h"
#include "engine/ui/forms/DfcView.h"
#include "engine/ui/traderoom/ScrollingText.h"
#include "engine/ui/traderoom/TimeSelectorControllers.h"
#include "engine/ui/traderoom/TimeSelectorModels.h"
#include "engine/ui/traderoom/testing/ComboFixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace F2 {
namespace {

constexpr std::int64_t kNanos = 1'000'000'000;

// Nanoseconds of a UTC time; the month is 1-12.
std::int64_t utc(int year, int month, int day, int hour, int minute) {
    return makeUtcTime(0, minute, hour, day, month - 1, year) * kNanos;
}

// Weekdays of the working hours: 0 Sunday ... 6 Saturday.
constexpr int kThursday = 4;
constexpr int kFriday = 5;
constexpr int kSaturday = 6;

// The user three hours east of UTC; now is Thursday 17 December 2026, 13:00 there.
class TimeSelectorTest : public test::ComboFixture {
protected:
    void SetUp() override {
        ComboFixture::SetUp();
        m_savedOffset = userUtcOffsetMinutes();
        m_savedDisplay = displayTimeOffset();
        userUtcOffsetMinutes() = 180;
        displayTimeOffset() = 180 * 60;
    }
    void TearDown() override {
        userUtcOffsetMinutes() = m_savedOffset;
        displayTimeOffset() = m_savedDisplay;
        ComboFixture::TearDown();
    }
    TimeSelector* makeSelector(const std::vector<WorkingHours>& hours) {
        auto* selector = buildAs<TimeSelector>("time_selector(ts) x=20; y=20; w=260; h=36; {}");
        if (!selector)
            return nullptr;
        selector->complexController().setClockForTesting([] { return utc(2026, 12, 17, 10, 0); });
        selector->setWorkingHours(hours);
        frame();
        return selector;
    }
    static ComplexTimeSelector& controller(TimeSelector* selector) { return selector->complexController(); }
    static TimeOffsetDateSelectorModel* switcher(TimeSelector* selector) {
        return dynamic_cast<TimeOffsetDateSelectorModel*>(controller(selector).entries().front().get());
    }
    static std::vector<std::string> slots(TimeSelector* selector) {
        std::vector<std::string> out;
        for (const auto& entry : controller(selector).entries())
            if (auto* slot = dynamic_cast<TimeOffsetItemModel*>(entry.get()))
                out.push_back(slot->rangeText());
        return out;
    }
    static TimeOffsetItemModel* slot(TimeSelector* selector, std::size_t index) {
        return dynamic_cast<TimeOffsetItemModel*>(controller(selector).entries().at(index + 1).get());
    }
    // The day switcher's row in the open list.
    UIElement* switcherRow(TimeSelector* selector) {
        if (!selector->isOpen())
            click(selector);
        frame();
        selector->list()->realize();
        return selector->list()->viewAt(0);
    }
    void clickOn(UIElement* element) {
        const auto rect = element->getGlobalRect(false);
        clickAt((rect.left + rect.right) / 2.0f, (rect.top + rect.bottom) / 2.0f);
        frame();
    }

private:
    std::int64_t m_savedOffset = 0;
    std::int64_t m_savedDisplay = 0;
};

// UTC hours become periods of the user's zone on the weekday they fall on there, split at midnight.
TEST(ConvertWorkingHours, PeriodsMoveAcrossMidnightAndSplitThere) {
    struct Case {
        WorkingHours utc;
        std::int64_t offsetMinutes;
        std::vector<std::string> expected; // "weekday start-end" in the zone
    };
    const Case cases[] = {
        {{9, 0, 17, 0, 1}, 180, {"1 12:00-20:00"}},
        {{1, 0, 3, 0, 1}, -180, {"0 22:00-24:00"}},
        {{22, 0, 23, 30, 6}, 180, {"0 01:00-02:30"}},
        {{19, 0, 23, 0, 5}, 180, {"5 22:00-24:00", "6 00:00-02:00"}},
        {{20, 0, 21, 0, 5}, 180, {"5 23:00-24:00"}},
        {{22, 0, 2, 0, 6}, 0, {"6 22:00-24:00", "0 00:00-02:00"}},
        {{8, 0, 10, 0, 2}, 330, {"2 13:30-15:30"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const WeekdayPeriod& p : convertWorkingHours({c.utc}, c.offsetMinutes * 60 * kNanos))
            got.push_back(fmt::format("{} {:02d}:{:02d}-{:02d}:{:02d}", p.weekday, p.period.startHour,
                                      p.period.startMinute, p.period.endHour, p.period.endMinute));
        EXPECT_EQ(got, c.expected) << c.utc.startHour << ":" << c.utc.startMinute << " offset "
                                   << c.offsetMinutes;
    }
}

// Without any working hours the first day is a week ahead, with no way back and no slots; the next day is
// always one day on.
TEST_F(TimeSelectorTest, WithoutWorkingHoursTheFirstDayIsAWeekAhead) {
    TimeSelector* selector = makeSelector({});
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(controller(selector).firstAvailableDay(), 7);
    ASSERT_NE(switcher(selector), nullptr);
    EXPECT_EQ(dayMonthText(switcher(selector)->day(), switcher(selector)->month()), dayMonthText(24, 12));
    EXPECT_TRUE(switcher(selector)->isFirstAvailable());
    EXPECT_TRUE(slots(selector).empty());
    UIElement* row = switcherRow(selector);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->findChild("bPrevDay")->isVisible());
    EXPECT_TRUE(row->findChild("bNextDay")->isVisible());
    EXPECT_FALSE(row->findChild("pTodayText")->isVisible());
    controller(selector).nextDay();
    EXPECT_EQ(controller(selector).currentDay(), 8);
}

// Today is skipped when its last slot would not start after now; the first day with a slot left is first,
// and there is no way before it.
TEST_F(TimeSelectorTest, ADayWhoseLastSlotHasBegunIsSkipped) {
    TimeSelector* selector = makeSelector({{7, 0, 10, 20, kThursday}, {6, 0, 8, 0, kSaturday}});
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(controller(selector).firstAvailableDay(), 2);
    EXPECT_EQ(slots(selector), (std::vector<std::string>{"09:00 \u2013 09:30", "09:30 \u2013 10:00",
                                                         "10:00 \u2013 10:30", "10:30 \u2013 11:00"}));
    controller(selector).previousDay();
    EXPECT_EQ(controller(selector).currentDay(), 2);
    EXPECT_FALSE(switcher(selector)->isToday());
}

// A slot that starts exactly now is still offered today.
TEST_F(TimeSelectorTest, ASlotStartingNowIsListedForToday) {
    TimeSelector* selector = makeSelector({{10, 0, 11, 0, kThursday}});
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(controller(selector).firstAvailableDay(), 0);
    EXPECT_TRUE(switcher(selector)->isToday());
    EXPECT_EQ(slots(selector), (std::vector<std::string>{"13:00 \u2013 13:30", "13:30 \u2013 14:00"}));
    UIElement* row = switcherRow(selector);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->findChild("pTodayText")->isVisible());
    EXPECT_EQ(row->findChild("bSelectedDay")->text(), dayMonthText(17, 12));
}

// Slots are aligned to the ends of the periods; a period the zone carries past midnight ends its day at
// 00:00 and goes on the next.
TEST_F(TimeSelectorTest, SlotsAlignToThePeriodEndsAndStopAtMidnight) {
    TimeSelector* selector = makeSelector({{6, 15, 9, 0, kFriday}, {19, 0, 23, 0, kFriday}});
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(controller(selector).firstAvailableDay(), 1);
    EXPECT_EQ(slots(selector),
              (std::vector<std::string>{"09:30 \u2013 10:00", "10:00 \u2013 10:30", "10:30 \u2013 11:00",
                                        "11:00 \u2013 11:30", "11:30 \u2013 12:00", "22:00 \u2013 22:30",
                                        "22:30 \u2013 23:00", "23:00 \u2013 23:30", "23:30 \u2013 00:00"}));
    controller(selector).nextDay();
    EXPECT_EQ(slots(selector), (std::vector<std::string>{"00:00 \u2013 00:30", "00:30 \u2013 01:00",
                                                         "01:00 \u2013 01:30", "01:30 \u2013 02:00"}));
    // The first slot after midnight starts at the user's midnight: 21:00 UTC of Friday.
    EXPECT_EQ(slot(selector, 0)->timePoint(), utc(2026, 12, 18, 21, 0));
}

// Paging on takes the old rows' texts into the new ones and slides forwards; paging back slides backwards.
TEST_F(TimeSelectorTest, PagingCarriesTheOldTextsIntoTheNewRows) {
    TimeSelector* selector = makeSelector({{7, 0, 9, 0, kFriday}, {7, 0, 10, 0, kSaturday}});
    ASSERT_NE(selector, nullptr);
    const std::vector<std::string> friday = slots(selector);
    ASSERT_EQ(friday.size(), 4u);
    controller(selector).nextDay();
    const std::vector<std::string> saturday = slots(selector);
    ASSERT_EQ(saturday.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(slot(selector, i)->previousText(), i < 4 ? friday[i] : std::string()) << i;
        EXPECT_EQ(slot(selector, i)->scrollMode(), TimeOffsetItemModel::Forward) << i;
    }
    controller(selector).previousDay();
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(slot(selector, i)->previousText(), saturday[i]) << i;
        EXPECT_EQ(slot(selector, i)->scrollMode(), TimeOffsetItemModel::Backward) << i;
    }
    controller(selector).nextDay();
    controller(selector).nextDay();
    EXPECT_EQ(controller(selector).currentDay(), 8) << "Sunday to Thursday have no hours";
}

// In the open list, paging slides every slot row from the text its place showed on the day before to its own:
// paging on brings the new texts in from the right, paging back from the left; rows the day before did not
// have start from an empty text. At rest each row shows its own text.
TEST_F(TimeSelectorTest, PagingSlidesTheRowsFromTheOldTextsToTheNewOnes) {
    TimeSelector* selector = makeSelector({{7, 0, 9, 0, kFriday}, {7, 0, 10, 0, kSaturday}});
    ASSERT_NE(selector, nullptr);
    const std::vector<std::string> friday = slots(selector);
    UIElement* row = switcherRow(selector);
    ASSERT_NE(row, nullptr);
    clickOn(row->findChild("bNextDay"));
    const std::vector<std::string> saturday = slots(selector);
    ASSERT_EQ(saturday.size(), 6u);
    auto texts = [selector](std::size_t count) {
        selector->list()->realize();
        std::vector<ScrollingText*> out;
        for (std::size_t i = 1; i <= count; ++i) {
            UIElement* view = selector->list()->viewAt(static_cast<unsigned int>(i));
            out.push_back(view ? dynamic_cast<ScrollingText*>(view->findChild("stItemText")) : nullptr);
        }
        return out;
    };
    auto shown = [](UIElement* copy) { return copy->findChild("bTextElement")->text(); };
    run(50);
    std::vector<ScrollingText*> rows = texts(6);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_NE(rows[i], nullptr) << i;
        ASSERT_NE(rows[i]->currentCopy(), nullptr) << i;
        EXPECT_EQ(shown(rows[i]->currentCopy()), i < 4 ? friday[i] : std::string()) << i;
        EXPECT_EQ(shown(rows[i]->incomingCopy()), saturday[i]) << i;
        EXPECT_TRUE(rows[i]->incomingCopy()->isVisible()) << i;
        EXPECT_GT(rows[i]->incomingCopy()->x(), 0.0f) << i << ": the new text comes from the right";
        EXPECT_LT(rows[i]->currentCopy()->x(), 0.0f) << i;
    }
    run(250);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(shown(rows[i]->currentCopy()), saturday[i]) << i;
        EXPECT_FLOAT_EQ(rows[i]->currentCopy()->x(), 0.0f) << i;
        EXPECT_FALSE(rows[i]->incomingCopy()->isVisible()) << i;
    }

    row = switcherRow(selector);
    ASSERT_NE(row, nullptr);
    clickOn(row->findChild("bPrevDay"));
    run(50);
    rows = texts(4);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_NE(rows[i], nullptr) << i;
        EXPECT_EQ(shown(rows[i]->currentCopy()), saturday[i]) << i;
        EXPECT_EQ(shown(rows[i]->incomingCopy()), friday[i]) << i;
        EXPECT_LT(rows[i]->incomingCopy()->x(), 0.0f) << i << ": paging back brings it from the left";
        EXPECT_GT(rows[i]->currentCopy()->x(), 0.0f) << i;
    }
}

// Entry 0 is no time; a slot's time is its start in UTC, and the header shows its day and range.
TEST_F(TimeSelectorTest, TheSelectedSlotGivesItsStartAndHeader) {
    TimeSelector* selector = makeSelector({{7, 0, 9, 0, kFriday}});
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->currentIndex(), 0);
    EXPECT_FALSE(selector->hasSelection());
    EXPECT_EQ(selector->selectedTime(), 0);
    selector->setCurrentIndex(2);
    EXPECT_TRUE(selector->hasSelection());
    EXPECT_EQ(selector->selectedTime(), utc(2026, 12, 18, 7, 30));
    UIElement* header = selector->header()->firstChild();
    ASSERT_NE(header, nullptr);
    ASSERT_NE(header->findChild("bHeaderText"), nullptr);
    EXPECT_EQ(header->findChild("bHeaderText")->text(), dayMonthText(18, 12) + ", 10:30 \u2013 11:00");
}

// The header's expand icon turns over as the list opens and back as it closes.
TEST_F(TimeSelectorTest, TheExpandIconTurnsWithTheList) {
    TimeSelector* selector = makeSelector({{7, 0, 9, 0, kFriday}});
    ASSERT_NE(selector, nullptr);
    UIElement* icon = selector->findChild("pExpandIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->angle(), 0.0f);
    selector->open();
    run(100);
    EXPECT_LT(icon->angle(), 0.0f);
    EXPECT_GT(icon->angle(), -180.0f) << "half way";
    run(200);
    EXPECT_EQ(icon->angle(), -180.0f);
    selector->close();
    run(300);
    EXPECT_EQ(icon->angle(), 0.0f);
}

// A fixed time reads in the user's zone with its offset; the empty entry stands for no time.
TEST_F(TimeSelectorTest, ATimePointReadsInTheUsersZone) {
    EXPECT_EQ(TimePointItemModel(utc(2026, 12, 17, 22, 5)).label(), dayMonthText(18, 12) + ", 01:05 (UTC+3)");
    EXPECT_EQ(TimePointItemModel(utc(2026, 12, 17, 22, 5)).timePoint(), utc(2026, 12, 17, 22, 5));
    EXPECT_EQ(TimePointEmptyModel().timePoint(), 0);
}

// The day switcher's buttons page while the list stays open, and the switcher is selected again.
TEST_F(TimeSelectorTest, TheSwitcherButtonsPageWithTheListOpen) {
    TimeSelector* selector = makeSelector({{7, 0, 9, 0, kFriday}, {7, 0, 10, 0, kSaturday}});
    ASSERT_NE(selector, nullptr);
    int changes = 0;
    auto keep = controller(selector).dayChanged.connect([&] { ++changes; });
    UIElement* row = switcherRow(selector);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->findChild("bPrevDay")->isVisible());
    clickOn(row->findChild("bNextDay"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(controller(selector).currentDay(), 2);
    EXPECT_TRUE(selector->isOpen());
    EXPECT_EQ(selector->currentIndex(), 0);
    ASSERT_NE(selector->findChild("pExpandIcon"), nullptr);
    EXPECT_EQ(selector->findChild("pExpandIcon")->angle(), -180.0f)
        << "the new header's icon shows the open list";
    row = switcherRow(selector);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild("bSelectedDay")->text(), dayMonthText(19, 12));
    ASSERT_TRUE(row->findChild("bPrevDay")->isVisible());
    clickOn(row->findChild("bPrevDay"));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(controller(selector).currentDay(), 1);
    EXPECT_TRUE(selector->isOpen());
    clickOn(switcherRow(selector));
    EXPECT_TRUE(selector->isOpen()) << "a click beside the buttons keeps the list";
    EXPECT_EQ(changes, 2);
}

} // namespace
} // namespace F2
