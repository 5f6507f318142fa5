#include "app/shell/SettingsBlocksPage.h"

#include "engine/base/AppContext.h"
#include "engine/base/Logger.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/ProcessValues.h"
#include "engine/text/UString.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/traderoom/ContextMenuPopup.h"
#include "engine/ui/traderoom/IUserSettingsStore.h"
#include "engine/ui/traderoom/PopupEvents.h"
#include "engine/ui/traderoom/TradeRoomWidgetTags.h"
#include "engine/ui/traderoom/UIBoxRoot.h"
#include "engine/ui/traderoom/UIWebImage.h"
#include "engine/ui/widgets/InputState.h"

#include <fmt/format.h>

namespace F2 {

namespace {

constexpr std::size_t kEventLines = 6;

struct Column {
    const char* id;
    const char* name;
    const char* hint;
    bool checked;
    bool enabled;
};

constexpr Column kColumns[] = {
    {"asset", "Asset", "", true, false},
    {"open_time", "Open time", "When the deal was opened", true, true},
    {"amount", "Amount", "", false, true},
    {"profit", "Profit", "In the balance's currency", true, true},
    {"expiry", "Expiration", "", false, true},
};

} // namespace

SettingsBlocksPage::SettingsBlocksPage() = default;

SettingsBlocksPage::~SettingsBlocksPage() {
    closePopup();
    // The demo is the popup's only user in this program; its element goes with the page.
    ContextMenuPopup::destroyInstance();
}

std::string SettingsBlocksPage::imageUrl(const std::string& file) {
    return apiScheme() + "//" + apiHost() + "/images/" + file;
}

bool SettingsBlocksPage::build(UIElement& host) {
    registerTradeRoomWidgets();
    UIElement* blockTexts[5] = {};
    UILayout layout;
    layout.bind("blocksPage", m_page);
    layout.bind("blocksArea", m_area);
    layout.bind("blocksRoot", m_root);
    layout.bind("webLoaded", m_loaded);
    layout.bind("webLoading", m_loading);
    layout.bind("webMissing", m_missing);
    layout.bind("menuTarget", m_menuTarget);
    layout.bind("viewModeButton", m_viewModeButton);
    layout.bind("viewModeText", m_viewModeText);
    layout.bind("menuEvents", m_eventsText);
    layout.bind("blocksPopupLayer", m_popupLayer);
    layout.bind("blockTitleText", blockTexts[0]);
    layout.bind("blockChartText", blockTexts[1]);
    layout.bind("blockStatsText", blockTexts[2]);
    layout.bind("blockNewsText", blockTexts[3]);
    layout.bind("blockFooterText", blockTexts[4]);
    layout.setFile(layoutPath);
    UIBuilder::instance()->build(&host, layout);
    if (!layout.allBound()) {
        getLogger().error("The blocks page could not be built from '{}'", layoutPath);
        return false;
    }

    const char* const blockNames[5] = {"Quotes", "Chart", "Statistics", "News", "Footer"};
    for (int i = 0; i < 5; ++i) {
        auto* block = dynamic_cast<UIBox*>(blockTexts[i]->parent());
        if (!block)
            continue;
        m_levelLabels.push_back(
            block->levelChanged.connect([text = blockTexts[i], name = blockNames[i]](int level, int, bool) {
                text->setText(UString::fromUtf8(fmt::format("{} · level {}", name, level)));
            }));
    }
    host.events().frame.set([this] {
        fitBlocks();
        return false;
    });

    // Asked for when first drawn: the screen builds every page, and a page never shown asks for nothing.
    for (auto [image, file] : {std::pair{m_loaded, "avatar.png"}, std::pair{m_loading, "slow/avatar.png"},
                               std::pair{m_missing, "missing.png"}}) {
        image->deferLoading();
        image->setUrl(imageUrl(file));
    }

    m_menuTarget->setAttribute("isSolid", "true");
    m_menuTarget->events().release.set([this](UIElement* target, float x, float y) {
        if (!InputState::instance().isButtonDown(InputState::ButtonRight - InputState::ButtonLeft))
            return false;
        const auto rect = target->getGlobalRect(false);
        showColumnsMenu(rect.left + x, rect.top + y);
        return true;
    });
    m_viewModeButton->setAttribute("isSolid", "true");
    m_viewModeButton->events().click.set([this](UIElement*) {
        showViewModeMenu();
        return true;
    });
    m_popupLayer->setAttribute("isSolid", "true");
    m_popupLayer->events().press.set([this](UIElement* layer, float x, float y) {
        if (m_popup && m_popup->parent() == layer) {
            const float left = m_popup->getX();
            const float top = m_popup->getY();
            if (x >= left && x < left + m_popup->getWidth() * m_popup->scaleX() && y >= top &&
                y < top + m_popup->getHeight() * m_popup->scaleY())
                return false;
        }
        closePopup();
        return true;
    });

    if (MVMessageQueueImpl* bus = AppContext::messageQueue()) {
        m_handlers.push_back(bus->addHandler<EventShowPopup>(
            [this](UIElement* popup, float x, float y, int, bool) { showPopup(popup, x, y); }));
        m_handlers.push_back(bus->addHandler<EventMenuItemClicked>(
            [this](const std::string& menu, const ContextMenuItem& item) {
                noteEvent(fmt::format("clicked {} {} {}", menu, item.id, item.checked ? "on" : "off"));
            }));
        m_handlers.push_back(bus->addHandler<EventApplyMenuItems>(
            [this](const std::string& menu) { noteEvent("stored " + menu); }));
        m_handlers.push_back(
            bus->addHandler<EventApplyMenuChoice>([this](const std::string& menu, const std::string& chosen) {
                noteEvent(fmt::format("chose {} {}", menu, chosen));
                showViewMode();
            }));
    } else {
        getLogger().warn("The blocks page has no message bus: its menus cannot show");
    }
    showViewMode();
    noteEvent("Menu events:");
    return true;
}

void SettingsBlocksPage::styled() {
    m_root->measure();
    fitBlocks();
}

void SettingsBlocksPage::fitBlocks() {
    const int width = static_cast<int>(m_area->getWidth());
    const int height = static_cast<int>(m_area->getHeight());
    if (width == m_fittedWidth && height == m_fittedHeight)
        return;
    m_fittedWidth = width;
    m_fittedHeight = height;
    m_root->fit(width, height);
    ++m_fitCount;
}

void SettingsBlocksPage::showPopup(UIElement* popup, float x, float y) {
    if (!popup || !m_popupLayer)
        return;
    closePopup();
    const auto origin = m_popupLayer->getGlobalRect(false);
    popup->setPosition(x - origin.left, y - origin.top);
    m_popupLayer->appendChild(popup);
    ThemeManager::instance()->applyStyle(popup);
    m_popupLayer->show();
    m_popup = popup;
}

void SettingsBlocksPage::closePopup() {
    if (m_popup && m_popupLayer && m_popup->parent() == m_popupLayer)
        m_popup->removeFromParent();
    m_popup = nullptr;
    if (m_popupLayer)
        m_popupLayer->hide();
}

void SettingsBlocksPage::showColumnsMenu(float x, float y) {
    std::vector<ContextMenuItem> items;
    const auto stored = IUserSettingsStore::current().contextMenuItems();
    const auto kept = stored->find(kColumnsMenuId);
    for (const Column& column : kColumns) {
        ContextMenuItem item;
        item.id = column.id;
        item.name = column.name;
        item.hint = column.hint;
        item.checked = column.checked;
        item.enabled = column.enabled;
        if (kept != stored->end()) {
            for (const ContextMenuItem& saved : kept->second) {
                if (saved.id == item.id)
                    item.checked = saved.checked;
            }
        }
        items.push_back(std::move(item));
    }
    setContextMenuKind(ContextMenuPopup::CheckList);
    setContextMenuHeader("Columns of the deals table");
    setContextMenuId(kColumnsMenuId);
    setContextMenuItems(items);
    showContextMenu(x, y, false);
}

void SettingsBlocksPage::showViewModeMenu() {
    const auto rect = m_viewModeButton->getGlobalRect(false);
    showPortfolioViewMenu(rect.left, rect.top, rect.right, rect.bottom);
}

void SettingsBlocksPage::noteEvent(std::string line) {
    m_menuEvents.push_back(std::move(line));
    std::string shown;
    const std::size_t first = m_menuEvents.size() > kEventLines ? m_menuEvents.size() - kEventLines : 0;
    for (std::size_t i = first; i < m_menuEvents.size(); ++i)
        shown += (shown.empty() ? "" : "\n") + m_menuEvents[i];
    m_eventsText->setText(UString::fromUtf8(shown));
}

void SettingsBlocksPage::showViewMode() {
    const std::string mode =
        IUserSettingsStore::current().stringSetting("portfolioViewMode").value_or("leftpanel");
    m_viewModeText->setText(
        UString::fromUtf8(std::string("Portfolio view: ") + (mode == "grid" ? "grid" : "left panel")));
}

} // namespace F2
