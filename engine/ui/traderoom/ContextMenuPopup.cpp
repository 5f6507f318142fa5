#include "engine/ui/traderoom/ContextMenuPopup.h"

#include "engine/base/AppContext.h"
#include "engine/base/Logger.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/renderer/MVScreen.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/traderoom/IUserSettingsStore.h"
#include "engine/ui/traderoom/PopupEvents.h"

#include <array>
#include <utility>

namespace F2 {

namespace {

constexpr const char* kPortfolioMenuId = "portfolioViewMode";
constexpr int kPlacement = 6;
constexpr float kEdge = 10.0f;

// The portfolio's view modes by number; mode 0 is the default.
constexpr std::array<std::pair<int, const char*>, 2> kPortfolioViewModes{{{0, "leftpanel"}, {1, "grid"}}};

std::unique_ptr<ContextMenuPopup>& instanceSlot() {
    static auto* slot = new std::unique_ptr<ContextMenuPopup>();
    return *slot;
}

UIElement* elementFromTemplate(const std::string& name) {
    return UIBuilder::instance()->parser().instantiate(name, false);
}

// Queued on the bus's incoming tasks: the frame loop posts it after the frame.
template <class Event, class... Args> void postAfterFrame(Args&&... fields) {
    MVMessageQueueImpl* bus = AppContext::messageQueue();
    if (!bus) {
        getLogger().error("No message bus for {}", Event::name);
        return;
    }
    bus->postLater<Event>(std::forward<Args>(fields)...);
}

} // namespace

ContextMenuPopup& ContextMenuPopup::instance() {
    std::unique_ptr<ContextMenuPopup>& slot = instanceSlot();
    if (!slot)
        slot.reset(new ContextMenuPopup());
    return *slot;
}

void ContextMenuPopup::destroyInstance() {
    instanceSlot().reset();
}

ContextMenuPopup::ContextMenuPopup() {
    UIElement* root = elementFromTemplate("context_menu_popup");
    if (!root) {
        getLogger().error("The context menu's template 'context_menu_popup' is missing");
        return;
    }
    if (UIElement* menu = elementFromTemplate("context_menu"))
        root->appendChild(menu);
    root->setAttribute("isSolid", "true");
    m_rootRef = root->ref();
    m_content = root->findChild("pContent");
    m_itemList = root->findChild("pItems");
    m_header = root->findChild("pHeader");
    m_scrollBar = root->findChild("pScrollBar");
}

ContextMenuPopup::~ContextMenuPopup() {
    if (UIElement* root = m_rootRef.get()) {
        root->removeFromParent();
        delete root;
    }
}

void ContextMenuPopup::setKind(int kind) {
    m_kind = kind;
    if (kind == CheckList) {
        m_itemTemplate = "context_menu_item_check";
        m_disabledItemTemplate = "context_menu_item_check_disabled";
    } else if (kind == RadioList) {
        m_itemTemplate = "context_menu_item_radio";
        m_disabledItemTemplate = "context_menu_item_radio_disabled";
    }
}

void ContextMenuPopup::setHeader(const std::string& key) {
    if (!m_header)
        return;
    m_header->setTextLoc(key);
    m_header->setVisible(!key.empty());
}

const ContextMenuItem* ContextMenuPopup::itemOf(const UIElement* row) const {
    const auto it = m_rows.find(row);
    return it == m_rows.end() ? nullptr : &it->second;
}

void ContextMenuPopup::styleName(UIElement* row, bool solid) {
    if (UIElement* name = row->findChild("bName")) {
        name->setClass(solid ? "labelSolid" : "label");
        ThemeManager::instance()->applyStyle(name);
    }
}

UIElement* ContextMenuPopup::rebuild() {
    if (m_itemList)
        m_itemList->removeAllChildren();
    m_rows.clear();
    UIElement* root = m_rootRef.get();
    if (!root || m_kind == None || m_menuId.empty())
        return nullptr;
    std::vector<ContextMenuItem> items = m_items;
    if (items.empty()) {
        const auto stored = IUserSettingsStore::current().contextMenuItems();
        const auto it = stored->find(m_menuId);
        if (it == stored->end() || it->second.empty())
            return nullptr;
        items = it->second;
    }
    UIElement* last = nullptr;
    for (const ContextMenuItem& item : items) {
        UIElement* row = elementFromTemplate(item.enabled ? m_itemTemplate : m_disabledItemTemplate);
        if (!row)
            continue;
        // Rows come out of their templates unstyled; styled now, the content's height below is their own.
        ThemeManager::instance()->applyStyle(row);
        row->events().click.set([](UIElement* clicked) { return instance().onItemClicked(clicked); });
        if (UIElement* name = row->findChild("bName"))
            name->setTextLoc(item.name);
        styleName(row, item.checked && item.enabled);
        if (UIElement* hint = row->findChild("bHint")) {
            hint->setTextLoc(item.hint);
            hint->show();
        }
        if (UIElement* mark = row->findChild("bCheck"))
            mark->setVisible(item.checked);
        row->setScaleCenterOverrideY(1);
        m_rows.emplace(row, item);
        if (m_itemList)
            m_itemList->appendChild(row);
        last = row;
    }
    if (last) {
        if (UIElement* separator = last->findChild("pSeparator"))
            separator->hide();
    }
    root->setHeightMode(SizeFixed);
    root->setHeight(kMaximumHeight);
    if (m_scrollBar)
        m_scrollBar->show();
    if (m_content) {
        const float height = m_content->getHeight();
        if (height < kMaximumHeight) {
            root->setHeight(height);
            if (m_scrollBar)
                m_scrollBar->hide();
        }
    }
    return root;
}

bool ContextMenuPopup::onItemClicked(UIElement* row) {
    const auto found = m_rows.find(row);
    if (found == m_rows.end() || !found->second.enabled)
        return true;
    if (m_kind == CheckList) {
        if (UIElement* mark = row->findChild("bCheck")) {
            ContextMenuItem& item = found->second;
            item.checked = !mark->isVisible();
            mark->setVisible(item.checked);
            styleName(row, item.checked);
            postAfterFrame<EventMenuItemClicked>(m_menuId, item);
        }
    } else if (m_kind == RadioList) {
        for (auto& [shown, item] : m_rows) {
            if (!item.enabled)
                continue;
            auto* other = const_cast<UIElement*>(shown);
            UIElement* mark = other->findChild("bCheck");
            if (!mark)
                continue;
            item.checked = other == row;
            mark->setVisible(item.checked);
            styleName(other, item.checked);
        }
    }
    applyChoice();
    return true;
}

void ContextMenuPopup::applyChoice() {
    if (m_kind != CheckList && m_kind != RadioList)
        return;
    std::vector<ContextMenuItem> inOrder;
    if (m_itemList) {
        for (UIElement* row : m_itemList->children()) {
            if (const ContextMenuItem* item = itemOf(row))
                inOrder.push_back(*item);
        }
    }
    IUserSettingsStore& settings = IUserSettingsStore::current();
    if (m_kind == CheckList) {
        settings.storeContextMenuItems(m_menuId, inOrder);
        settings.commitContextMenuItems();
        postAfterFrame<EventApplyMenuItems>(m_menuId);
        return;
    }
    std::string chosen;
    for (const ContextMenuItem& item : inOrder) {
        if (item.checked) {
            chosen = item.id;
            break;
        }
    }
    settings.setStringSetting(m_menuId, chosen);
    settings.commitStringSettings();
    postAfterFrame<EventApplyMenuChoice>(m_menuId, chosen);
}

void setContextMenuKind(int kind) {
    ContextMenuPopup::instance().setKind(kind);
}

void setContextMenuHeader(const std::string& key) {
    ContextMenuPopup::instance().setHeader(key);
}

void setContextMenuId(const std::string& id) {
    ContextMenuPopup::instance().setMenuId(id);
}

void setContextMenuItems(const std::vector<ContextMenuItem>& items) {
    ContextMenuPopup::instance().setItems(items);
}

void showContextMenu(float x, float y, bool above) {
    ContextMenuPopup& popup = ContextMenuPopup::instance();
    UIElement* root = popup.root();
    if (!root)
        return;
    root->requestLayout(true, true);
    const float width = popup.itemList() ? popup.itemList()->getWidth() : root->getWidth();
    if (!popup.rebuild())
        return;
    if (above)
        y -= root->getHeight();
    else
        x -= width * 0.5f;
    y = std::max(y, kEdge);
    x = std::max(x, kEdge);
    const float screenWidth = MVScreen::instance()->width();
    if (x + width + kEdge >= screenWidth)
        x = screenWidth - width - kEdge;
    postAfterFrame<EventShowPopup>(root, x, y, kPlacement, true);
}

void showPortfolioViewMenu(float /*left*/, float /*top*/, float right, float bottom) {
    const std::string name =
        IUserSettingsStore::current().stringSetting(kPortfolioMenuId).value_or(kPortfolioViewModes[0].second);
    int mode = 0;
    for (const auto& [number, modeName] : kPortfolioViewModes) {
        if (name == modeName)
            mode = number;
    }
    std::vector<ContextMenuItem> items(2);
    items[0].id = "grid";
    items[0].name = "desktop.platform.portfolio.grid_view";
    items[0].checked = mode == 1;
    items[1].id = "leftpanel";
    items[1].name = "desktop.platform.portfolio.left_panel_view";
    items[1].checked = mode == 0;
    setContextMenuKind(ContextMenuPopup::RadioList);
    setContextMenuHeader("desktop.platform.portfolio.choose_view");
    setContextMenuId(kPortfolioMenuId);
    setContextMenuItems(items);
    showContextMenu(right, bottom, false);
}

} // namespace F2
