#pragma once

#include "engine/ui/element/ElementRef.h"
#include "engine/ui/traderoom/ContextMenuItem.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace F2 {

class UIElement;

// The trade room's one context menu of settings choices: a list of check rows or of radio rows under an
// optional header, built from the templates "context_menu_popup" and "context_menu". A caller sets the kind,
// the header, the menu id and the items (the free functions below), then shows it at a point; each click
// changes the rows at once, stores the new state in the user settings under the menu id and announces it on
// the message bus. Events are never delivered inside the click: they are queued on the bus's incoming task
// queue and posted when the frame loop drains it. The popup manager shows the root (EventShowPopup). Main
// thread only.
class ContextMenuPopup {
public:
    enum Kind : int { None = 0, CheckList = 1, RadioList = 2 };
    static constexpr float kMaximumHeight = 300.0f;

    // The process's popup, made on first use.
    static ContextMenuPopup& instance();
    // Drops the popup and its root element (at exit, and between tests).
    static void destroyInstance();

    ~ContextMenuPopup();
    ContextMenuPopup(const ContextMenuPopup&) = delete;
    ContextMenuPopup& operator=(const ContextMenuPopup&) = delete;

    // Builds the rows for the kind, menu id and items (the stored list when the items are empty); the root,
    // or null when there is nothing to show.
    UIElement* rebuild();
    // A row's click: changes the rows, stores and announces; always handled.
    bool onItemClicked(UIElement* row);
    // Stores the rows' state under the menu id and queues its event.
    void applyChoice();

    void setKind(int kind);
    void setHeader(const std::string& key);
    void setMenuId(std::string id) { m_menuId = std::move(id); }
    void setItems(std::vector<ContextMenuItem> items) { m_items = std::move(items); }

    int kind() const { return m_kind; }
    const std::string& menuId() const { return m_menuId; }
    UIElement* root() const { return m_rootRef.get(); }
    UIElement* content() const { return m_content; }
    UIElement* itemList() const { return m_itemList; }
    UIElement* header() const { return m_header; }
    UIElement* scrollBar() const { return m_scrollBar; }
    // The item a row shows, or null.
    const ContextMenuItem* itemOf(const UIElement* row) const;

private:
    ContextMenuPopup();
    void styleName(UIElement* row, bool solid);

    int m_kind = None;
    std::string m_itemTemplate;
    std::string m_disabledItemTemplate;
    ElementRef m_rootRef;
    UIElement* m_content = nullptr;
    UIElement* m_itemList = nullptr;
    UIElement* m_header = nullptr;
    UIElement* m_scrollBar = nullptr;
    std::unordered_map<const UIElement*, ContextMenuItem> m_rows;
    std::string m_menuId;
    std::vector<ContextMenuItem> m_items;
};

void setContextMenuKind(int kind);
// Shows the header with the localised text of the key; an empty key hides it.
void setContextMenuHeader(const std::string& key);
void setContextMenuId(const std::string& id);
void setContextMenuItems(const std::vector<ContextMenuItem>& items);
// Builds the rows and asks the popup manager to show the menu: centred on the window point and hanging below
// it, or ending at it when `above`; kept 10 units inside the screen's left, top and right edges.
void showContextMenu(float x, float y, bool above);
// The radio menu of the portfolio's view mode ("grid" or "leftpanel", setting "portfolioViewMode"), centred
// on the right edge of the element's window rectangle, below it.
void showPortfolioViewMenu(float left, float top, float right, float bottom);

} // namespace F2
