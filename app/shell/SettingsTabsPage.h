#pragma once

#include "app/shell/SettingsDemoPage.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace F2 {

class ScrollingText;
class TemplatePanel;
class UITabControl;
class UITabPanel;

// The tab family's page of the settings demo ("-screen settings/tabs"): tab slides with a hidden tab, a tab
// panel, a bar of chart tabs, a template panel and a sliding line of text. Main thread only.
class SettingsTabsPage final : public SettingsDemoPage {
public:
    static constexpr const char* layoutPath = "layouts/settings_tabs.vui";
    static constexpr int kChartTabs = 5;

    const char* name() const override { return "tabs"; }
    const char* title() const override { return "Tabs"; }
    bool build(UIElement& host) override;

    UITabControl* slides() const { return m_slides; }
    UIElement* toggleHiddenButton() const { return m_toggleHidden; }
    UIElement* nextTabButton() const { return m_nextTab; }
    UITabPanel* tabPanel() const { return m_tabPanel; }
    UIElement* chartTabBar() const { return m_chartTabBar; }
    TemplatePanel* templatePanel() const { return m_templatePanel; }
    ScrollingText* scrollingText() const { return m_scrollingText; }
    UIElement* earlierButton() const { return m_earlier; }
    UIElement* laterButton() const { return m_later; }
    // The time the scrolling text shows.
    const std::string& shownTime() const { return m_times[m_time]; }
    // The chart tab under the pointer, -1 when none.
    int hoveredChartTab() const { return m_hoveredChartTab; }

private:
    void fillChartTabBar();
    void sizeChartTabs();
    void stepTime(bool later);

    UITabControl* m_slides = nullptr;
    UIElement* m_toggleHidden = nullptr;
    UIElement* m_nextTab = nullptr;
    UITabPanel* m_tabPanel = nullptr;
    UIElement* m_chartTabBar = nullptr;
    TemplatePanel* m_templatePanel = nullptr;
    ScrollingText* m_scrollingText = nullptr;
    UIElement* m_earlier = nullptr;
    UIElement* m_later = nullptr;
    std::vector<std::string> m_times = {"Mon 09:00", "Mon 09:30", "Mon 10:00", "Mon 10:30", "Mon 11:00"};
    std::size_t m_time = 0;
    int m_hoveredChartTab = -1;
};

} // namespace F2
