#include "app/shell/SettingsTabsPage.h"

#include "engine/base/Logger.h"
#include "engine/text/UString.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/traderoom/ChartTabWidths.h"
#include "engine/ui/traderoom/ScrollingText.h"
#include "engine/ui/traderoom/TemplatePanel.h"
#include "engine/ui/traderoom/UITabControl.h"
#include "engine/ui/traderoom/UITabPanel.h"

namespace F2 {

namespace {

constexpr std::uint32_t kHiddenTab = 2;

void onClick(UIElement* element, std::function<void()> action) {
    element->events().click.set([action = std::move(action)](UIElement*) {
        action();
        return true;
    });
}

} // namespace

bool SettingsTabsPage::build(UIElement& host) {
    UILayout layout;
    layout.bind("tcSlides", m_slides);
    layout.bind("bToggleHidden", m_toggleHidden);
    layout.bind("bNextTab", m_nextTab);
    layout.bind("tpPages", m_tabPanel);
    layout.bind("pChartTabBar", m_chartTabBar);
    layout.bind("tpInfo", m_templatePanel);
    layout.bind("stTime", m_scrollingText);
    layout.bind("bEarlier", m_earlier);
    layout.bind("bLater", m_later);
    layout.setFile(layoutPath);
    UIBuilder::instance()->build(&host, layout);
    if (!layout.allBound()) {
        getLogger().error("The tabs page's layout '{}' lacks some of its elements", layoutPath);
        return false;
    }
    onClick(m_toggleHidden, [this] {
        const bool show = !m_slides->isTabVisible(kHiddenTab);
        m_slides->setTabVisible(kHiddenTab, show);
        if (UIElement* label = m_toggleHidden->firstChild())
            label->setText(UString::fromUtf8(show ? "Hide the third tab" : "Show the hidden tab"));
    });
    onClick(m_nextTab, [this] { m_slides->selectNextTab(); });
    onClick(m_earlier, [this] { stepTime(false); });
    onClick(m_later, [this] { stepTime(true); });
    m_scrollingText->setText(shownTime());
    fillChartTabBar();
    return true;
}

// Chart tabs made as the chart grid makes them, each in a slot the bar's width allows; the one under the
// pointer keeps more room.
void SettingsTabsPage::fillChartTabBar() {
    for (int i = 0; i < kChartTabs; ++i) {
        // Shown, lower and without the bar's z-order: the demo's bar is a single row.
        UILayout layout;
        layout.setText("panel() " + chartTabAttributes() +
                       " isVisible=true; h=28; y=6; zindex=0; bg=white; color=#2a3038ff; { button() x=left; "
                       "y=center; w=text; h=text; margin=8,0,0,0; fontScale=0.2; text=" +
                       std::to_string(i + 1) + "; {} }");
        UIBuilder::instance()->build(m_chartTabBar, layout);
        UIElement* tab = m_chartTabBar->lastChild();
        tab->events().pointerEnter.set([this, i](UIElement*) {
            m_hoveredChartTab = i;
            sizeChartTabs();
            return false;
        });
        tab->events().pointerLeave.set([this, i](UIElement*) {
            if (m_hoveredChartTab == i)
                m_hoveredChartTab = -1;
            sizeChartTabs();
            return false;
        });
    }
    sizeChartTabs();
}

void SettingsTabsPage::sizeChartTabs() {
    const ChartTabSlots slots = chartTabSlots(m_chartTabBar->width(), kChartTabs);
    for (int i = 0; i < kChartTabs; ++i) {
        const float slot = i == m_hoveredChartTab ? slots.hoveredTab : slots.tab;
        m_chartTabBar->childAt(static_cast<std::size_t>(i))->setWidth(slot - chartTabGap());
    }
}

void SettingsTabsPage::stepTime(bool later) {
    if (later && m_time + 1 < m_times.size())
        ++m_time;
    else if (!later && m_time > 0)
        --m_time;
    else
        return;
    m_scrollingText->scrollTo(shownTime(), later);
}

} // namespace F2
