#include "app/shell/ApplicationVoz.h"
#include "app/shell/SettingsDemoScreen.h"
#include "app/shell/SettingsTabsPage.h"
#include "app/shell/StartupSwitches.h"
#include "app/shell/testing/ScreenProgramFixture.h"
#include "engine/ui/controls/BasicWidgetTags.h"
#include "engine/ui/traderoom/ChartTabWidths.h"
#include "engine/ui/traderoom/ScrollingText.h"
#include "engine/ui/traderoom/UITabControl.h"
#include "engine/ui/traderoom/UITabPanel.h"
#include "engine/ui/views/UIViewManager.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>

namespace F2 {
namespace {

// Share of pixels that may differ from a reference frame: text antialiasing between drivers.
constexpr double kPixelShareTolerance = 0.01;

// The tabs page of the settings demo in the running program: built with the dark theme, opened on the view
// manager, drawn by the frame renderer into the window and driven by SDL events.
class SettingsTabsProgramTest : public test::ScreenProgramFixture<SettingsDemoScreen> {
protected:
    SettingsTabsPage& openPage() {
        openScreen(std::make_unique<SettingsDemoScreen>(), 3, "black", "tabs");
        auto* page = dynamic_cast<SettingsTabsPage*>(m_screen->currentPage());
        EXPECT_NE(page, nullptr);
        return *page;
    }
    // A click at the middle of the element, then frames until its effects have played out.
    void clickOn(UIElement* element, int settleFrames = 30) {
        const auto rect = element->getGlobalRect(false);
        click(static_cast<int>((rect.left + rect.right) / 2), static_cast<int>((rect.top + rect.bottom) / 2));
        frames(settleFrames);
    }
};

TEST_F(SettingsTabsProgramTest, TheScreenSwitchOpensTheSettingsScreenOnTheTabOfThePage) {
    auto application = runProgram("settings/tabs");
    SettingsDemoScreen* screen = application->settingsScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(UIViewManager::instance().currentView(), screen);
    frames(3);
    ASSERT_NE(screen->currentPage(), nullptr);
    EXPECT_STREQ(screen->currentPage()->name(), "tabs");
    UITabControl* tabs = screen->tabs();
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(tabs->built());
    EXPECT_EQ(tabs->tabCount(), screen->pages().size());
    EXPECT_EQ(tabs->currentPanel()->name().str(), "settingsPage_tabs");
    EXPECT_EQ(tabs->titleAt(tabs->currentIndex())->text(), "Tabs") << "titled by the page's title";
    EXPECT_TRUE(screen->showPage("tabs"));
    EXPECT_FALSE(screen->showPage("no such page"));
    auto* page = dynamic_cast<SettingsTabsPage*>(screen->currentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->slides()->tabCount(), 4u);
    EXPECT_EQ(page->slides()->visibleTabCount(), 3u);
    application.reset();
}

// Clicks on the titles slide the tabs, the hidden tab shows and is reached, "next" wraps round; the tab panel
// switches to its taller page, the text slides to the next time and the chart tab under the pointer widens.
TEST_F(SettingsTabsProgramTest, TabsSlideHiddenTabsShowAndTheFramesMatchTheirReferences) {
    SettingsTabsPage& page = openPage();
    UITabControl* slides = page.slides();
    ASSERT_TRUE(slides->built());
    EXPECT_TRUE(matchesReference("settings_tabs.png", kPixelShareTolerance));

    std::vector<std::uint32_t> changes;
    slides->setOnTabChanged([&changes](std::uint32_t index) { changes.push_back(index); });
    clickOn(slides->titleAt(1), 3);
    EXPECT_EQ(slides->currentIndex(), 1u);
    EXPECT_TRUE(slides->panelAt(0)->isVisible() && slides->panelAt(1)->isVisible()) << "both show mid-slide";
    EXPECT_LT(slides->panelsStrip()->x(), 0.0f);
    frames(30);
    EXPECT_EQ(changes, (std::vector<std::uint32_t>{1}));
    EXPECT_FALSE(slides->panelAt(0)->isVisible());

    EXPECT_FALSE(slides->isTabVisible(2));
    clickOn(page.toggleHiddenButton());
    EXPECT_TRUE(slides->isTabVisible(2));
    EXPECT_EQ(slides->visibleTabCount(), 4u);
    clickOn(slides->titleAt(2));
    EXPECT_EQ(slides->currentIndex(), 2u);
    clickOn(page.nextTabButton());
    EXPECT_EQ(slides->currentIndex(), 3u);
    clickOn(page.nextTabButton());
    EXPECT_EQ(slides->currentIndex(), 0u) << "wrapped round";
    EXPECT_EQ(slides->panelsStrip()->childAt(0), slides->panelAt(0)) << "the panels' order is back";
    clickOn(page.nextTabButton());
    EXPECT_EQ(changes, (std::vector<std::uint32_t>{1, 2, 3, 0, 1}));

    UITabPanel* panel = page.tabPanel();
    clickOn(panel->titlesRow()->childAt(1));
    EXPECT_EQ(panel->currentElement()->page->name().str(), "pageRegister");
    EXPECT_FLOAT_EQ(panel->clipPanel()->getHeight(), 110.0f);

    clickOn(page.laterButton());
    EXPECT_EQ(page.shownTime(), "Mon 09:30");
    EXPECT_EQ(page.scrollingText()->currentCopy()->findChild("bTextElement")->text(), "Mon 09:30");
    EXPECT_FALSE(page.scrollingText()->incomingCopy()->isVisible());

    UIElement* chartTab = page.chartTabBar()->childAt(2);
    const auto rect = chartTab->getGlobalRect(false);
    motion(static_cast<int>(rect.left + 10), static_cast<int>((rect.top + rect.bottom) / 2));
    frames(2);
    EXPECT_EQ(page.hoveredChartTab(), 2);
    const ChartTabSlots slots = chartTabSlots(page.chartTabBar()->getWidth(), SettingsTabsPage::kChartTabs);
    EXPECT_FLOAT_EQ(chartTab->getWidth(), slots.hoveredTab - chartTabGap());
    EXPECT_FLOAT_EQ(page.chartTabBar()->childAt(0)->getWidth(), slots.tab - chartTabGap());
    EXPECT_TRUE(matchesReference("settings_tabs_driven.png", kPixelShareTolerance));
}

} // namespace
} // namespace F2
