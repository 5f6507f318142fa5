#include "app/shell/ApplicationVoz.h"
#include "app/shell/SettingsCombosPage.h"
#include "app/shell/SettingsDemoScreen.h"
#include "app/shell/StartupConfig.h"
#include "app/shell/StartupSwitches.h"
#include "app/shell/testing/ScreenProgramFixture.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/text/DateTime.h"
#include "engine/text/DisplayTime.h"
#include "engine/ui/controls/BasicWidgetTags.h"
#include "engine/ui/controls/UIButton.h"
#include "engine/ui/controls/UICheckBox.h"
#include "engine/ui/forms/LeanListbox.h"
#include "engine/ui/itemviews/ViewComboBox.h"
#include "engine/ui/itemviews/ViewFrame.h"
#include "engine/ui/itemviews/ViewItemsList.h"
#include "engine/ui/rich/UIGridColorPicker.h"
#include "engine/ui/traderoom/ColorPicker.h"
#include "engine/ui/traderoom/ComboBoxWrap.h"
#include "engine/ui/traderoom/MultiselectCombobox.h"
#include "engine/ui/traderoom/TimeSelector.h"
#include "engine/ui/traderoom/TimeSelectorControllers.h"
#include "engine/ui/traderoom/TimeSelectorModels.h"
#include "engine/ui/views/UIViewManager.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace F2 {
namespace {

constexpr std::int64_t kNanos = 1'000'000'000;
// Text edges another driver rounds differently.
constexpr double kPixelShareTolerance = 0.0005;

std::int64_t utc(int year, int month, int day, int hour, int minute) {
    return makeUtcTime(0, minute, hour, day, month - 1, year) * kNanos;
}

// The combo-box page of the settings demo in the running program, opened by the "screen" switch, with the
// program's time zone three hours east of UTC (as a session sets it) and the time selector's clock fixed at
// Thursday 17 December 2026, 13:00 there; driven by SDL events.
class SettingsCombosProgramTest : public test::WidgetsProgramFixture {
protected:
    void setUpProgram() override {
        m_core->setMessageQueue(m_bus);
        m_savedZone = userUtcOffsetMinutes();
        m_savedDisplay = displayTimeOffset();
        userUtcOffsetMinutes() = 180;
        displayTimeOffset() = 180 * 60;
    }
    void TearDown() override {
        ProgramFixture::TearDown();
        userUtcOffsetMinutes() = m_savedZone;
        displayTimeOffset() = m_savedDisplay;
    }
    void closeScreens() override {
        m_application.reset();
        UIElement::deletePending();
    }

    SettingsCombosPage& openPage() {
        // The dark theme, as the user's stored choice.
        m_application = runProgram("settings/combos", StartupConfig::parse(R"({"theme": "black"})"));
        SettingsDemoScreen* screen = m_application->settingsScreen();
        EXPECT_NE(screen, nullptr);
        auto* page = dynamic_cast<SettingsCombosPage*>(screen ? screen->currentPage() : nullptr);
        EXPECT_NE(page, nullptr);
        page->timeSelector()->complexController().setClockForTesting([] { return utc(2026, 12, 17, 10, 0); });
        page->showWorkingHours();
        frames(3);
        return *page;
    }
    static std::array<int, 2> centreOf(UIElement* element) {
        const auto r = element->getGlobalRect(false);
        return {static_cast<int>((r.left + r.right) / 2), static_cast<int>((r.top + r.bottom) / 2)};
    }
    void clickOn(UIElement* element) {
        ASSERT_NE(element, nullptr);
        const auto [x, y] = centreOf(element);
        click(x, y);
        // Lists turn their rows in as they open.
        frames(40);
    }
    static std::string slotText(TimeSelector* selector, std::size_t index) {
        auto* slot =
            dynamic_cast<TimeOffsetItemModel*>(selector->complexController().entries().at(index).get());
        return slot ? slot->rangeText() : std::string("<not a slot>");
    }

    std::shared_ptr<MVMessageQueueImpl> m_bus = std::make_shared<MVMessageQueueImpl>("test");
    std::unique_ptr<ApplicationVoz> m_application;

private:
    std::int64_t m_savedZone = 0;
    std::int64_t m_savedDisplay = 0;
};

// The page as it opens: each family shows its chosen item.
TEST_F(SettingsCombosProgramTest, ThePageShowsTheFamiliesSideBySide) {
    SettingsCombosPage& page = openPage();
    EXPECT_EQ(page.lineWidth()->currentRow(), 1);
    EXPECT_EQ(page.shape()->currentRow(), 3);
    EXPECT_EQ(page.wrap()->currentIndex(), 2);
    EXPECT_EQ(page.impact()->selectedCount(), 2);
    EXPECT_EQ(page.colorPicker()->getAttribute("value"), "#2E86DEFF");
    EXPECT_FALSE(page.timeSelector()->hasSelection());
    EXPECT_TRUE(matchesReference("settings_combos.png", kPixelShareTolerance));
}

// Model combo boxes and the wrapper: a click opens the list, a click on a row chooses it.
TEST_F(SettingsCombosProgramTest, ClicksChooseALineWidthAShapeAndAPeriod) {
    SettingsCombosPage& page = openPage();
    clickOn(page.lineWidth());
    ASSERT_TRUE(page.lineWidth()->isOpen());
    clickOn(page.lineWidth()->listView()->elementOfRow(2));
    EXPECT_EQ(page.lineWidth()->currentRow(), 2);
    EXPECT_FALSE(page.lineWidth()->isOpen());
    clickOn(page.shape());
    ASSERT_TRUE(page.shape()->isOpen());
    clickOn(page.shape()->listView()->elementOfRow(4));
    EXPECT_EQ(page.shape()->currentRow(), 4);
    clickOn(page.wrap());
    ASSERT_TRUE(page.wrap()->isOpen());
    page.wrap()->list()->realize();
    clickOn(page.wrap()->list()->viewAt(3));
    EXPECT_EQ(page.wrap()->currentIndex(), 3);
    EXPECT_FALSE(page.wrap()->isOpen());
}

// The multi-select list with its "All" row: ticking the last impact ticks "All" and the header says all.
TEST_F(SettingsCombosProgramTest, TickingTheLastImpactTicksAll) {
    SettingsCombosPage& page = openPage();
    ViewComboBox* combo = page.impact()->comboBox();
    clickOn(combo);
    ASSERT_TRUE(combo->isOpen());
    UIElement* low = combo->listView()->elementOfRow(1);
    ASSERT_NE(low, nullptr);
    auto* check = dynamic_cast<UICheckBox*>(low->findChild("cbSelected"));
    ASSERT_NE(check, nullptr);
    clickOn(check);
    EXPECT_EQ(page.impact()->selectionFlags(), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(page.impact()->allSelected());
    UIElement* all = combo->listView()->elementOfRow(0);
    ASSERT_NE(all, nullptr);
    EXPECT_TRUE(dynamic_cast<UICheckBox*>(all->findChild("cbSelected"))->isChecked());
    EXPECT_NE(combo->header()->shownElement()->findChild("msAllText"), nullptr);
    EXPECT_TRUE(matchesReference("settings_combos_multiselect.png", kPixelShareTolerance));
}

// The colour picker asks the bus for its popup; the page shows it, and a swatch picked there becomes the
// colour.
TEST_F(SettingsCombosProgramTest, TheColourPickerOpensThePopupAndTakesThePickedColour) {
    SettingsCombosPage& page = openPage();
    clickOn(page.colorPicker()->colorButton());
    UIGridColorPicker* palette = page.colorPopupPalette();
    ASSERT_NE(palette, nullptr);
    const auto rect = palette->getGlobalRect(false);
    const auto [row, col] = palette->hitTest(8.0f, 8.0f);
    ASSERT_EQ(row, 0);
    ASSERT_EQ(col, 0);
    click(static_cast<int>(rect.left + 8), static_cast<int>(rect.top + 8));
    frames(3);
    EXPECT_EQ(page.colorPopupPalette(), nullptr) << "the popup closes on a pick";
    EXPECT_NE(page.colorPicker()->color(), (Color{46, 134, 222, 255}));
    EXPECT_EQ(page.colorPicker()->getAttribute("value"), "#FFFFFFFF") << "the palette's first swatch";
}

// Late on Thursday the manager's evening hours run past midnight of the user's zone: today lists the slots
// up to 00:00, and the next day starts with the rest, after midnight; its rows slide in over Thursday's.
TEST_F(SettingsCombosProgramTest, TheTimeSelectorPagesAcrossMidnight) {
    SettingsCombosPage& page = openPage();
    TimeSelector* selector = page.timeSelector();
    clickOn(selector);
    ASSERT_TRUE(selector->isOpen());
    EXPECT_EQ(slotText(selector, 1), "22:00 \u2013 22:30");
    EXPECT_EQ(slotText(selector, 4), "23:30 \u2013 00:00");
    EXPECT_TRUE(matchesReference("settings_combos_time.png", kPixelShareTolerance));
    selector->list()->realize();
    UIElement* switcher = selector->list()->viewAt(0);
    ASSERT_NE(switcher, nullptr);
    // A frame into the slide Friday's texts come in from the right; Thursday's, quicker on the easing curve,
    // have already left their rows to the left.
    const auto [nextX, nextY] = centreOf(switcher->findChild("bNextDay"));
    click(nextX, nextY);
    frames(1);
    EXPECT_TRUE(selector->isOpen());
    EXPECT_EQ(selector->complexController().currentDay(), 1);
    EXPECT_EQ(slotText(selector, 1), "00:00 \u2013 00:30");
    EXPECT_TRUE(matchesReference("settings_combos_time_sliding.png", kPixelShareTolerance));
    frames(40);
    EXPECT_TRUE(matchesReference("settings_combos_time_next.png", kPixelShareTolerance));
    selector->list()->realize();
    clickOn(selector->list()->viewAt(2));
    EXPECT_FALSE(selector->isOpen());
    ASSERT_TRUE(selector->hasSelection());
    // 00:30 on Friday in the user's zone is 21:30 on Thursday in UTC.
    EXPECT_EQ(selector->selectedTime(), utc(2026, 12, 17, 21, 30));
    EXPECT_EQ(selector->header()->firstChild()->findChild("bHeaderText")->text(),
              dayMonthText(18, 12) + ", 00:30 \u2013 01:00");
}

} // namespace
} // namespace F2
