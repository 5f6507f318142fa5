#include "app/shell/SettingsDemoScreen.h"

#include "engine/base/Logger.h"
#include "engine/text/UString.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/traderoom/TradeRoomWidgetTags.h"
#include "engine/ui/traderoom/UITabControl.h"

namespace F2 {

SettingsDemoScreen::SettingsDemoScreen() {
    element().setName("settingsDemoScreen");
    element().setWidthMode(SizeFullscreen);
    element().setHeightMode(SizeFullscreen);
}

// The pages go before the element tree, which they may still point into while they close.
SettingsDemoScreen::~SettingsDemoScreen() {
    m_pages.clear();
}

namespace {

// Every page's title gets the same width, so that titles keep apart whatever their texts.
constexpr float kTabWidth = 150.0f;

} // namespace

bool SettingsDemoScreen::build(const std::string& theme, const std::string& page) {
    UIBuilder::instance()->loadAttributeBundlesFile();
    registerTradeRoomWidgets();
    m_tabs = new UITabControl();
    m_tabs->setName("settingsTabs");
    m_tabs->setWidthMode(SizeFill);
    m_tabs->setHeightMode(SizeFill);
    element().appendChild(m_tabs);
    std::vector<std::unique_ptr<SettingsDemoPage>> made = makeSettingsDemoPages();
    for (auto& candidate : made) {
        auto* host = new UIElement();
        host->setNameString(std::string("settingsPage_") + candidate->name());
        host->setWidthMode(SizeFill);
        host->setHeightMode(SizeFill);
        m_tabs->addTab(host, kTabWidth);
        if (!candidate->build(*host)) {
            getLogger().error("The settings demo page '{}' could not be built", candidate->name());
            host->removeFromParent();
            delete host;
            continue;
        }
        // The tab's title is made from the page's text.
        host->setText(UString::fromUtf8(candidate->title()));
        m_pages.push_back(std::move(candidate));
    }
    if (m_pages.empty()) {
        getLogger().error("The settings demo screen has no page to show");
        return false;
    }
    m_tabs->setOnTabChanged([this](std::uint32_t index) { m_current = index; });
    // The pages' texts gave the titles; the pages themselves show none.
    m_tabsBuilt = m_tabs->initialized.connect([this] {
        for (std::uint32_t i = 0; i < m_tabs->tabCount(); ++i)
            m_tabs->panelAt(i)->setText(UString());
    });
    ThemeManager* themes = ThemeManager::instance();
    if (!theme.empty())
        themes->setTheme(theme);
    themes->applyStyle(&element());
    for (auto& built : m_pages)
        built->styled();
    if (page.empty() || !showPage(page)) {
        if (!page.empty())
            getLogger().warn("The settings demo screen has no page '{}'", page);
        showPage(m_pages.front()->name());
    }
    return true;
}

bool SettingsDemoScreen::showPage(const std::string& name) {
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        if (name != m_pages[i]->name())
            continue;
        m_current = i;
        m_tabs->selectTab(static_cast<std::uint32_t>(i), true);
        return true;
    }
    return false;
}

SettingsDemoPage* SettingsDemoScreen::currentPage() const {
    return m_current < m_pages.size() ? m_pages[m_current].get() : nullptr;
}

SettingsDemoPage* SettingsDemoScreen::page(const std::string& name) const {
    for (const auto& candidate : m_pages)
        if (name == candidate->name())
            return candidate.get();
    return nullptr;
}

} // namespace F2
