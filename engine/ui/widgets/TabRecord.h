#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace F2 {

class UIElement;

// An element's place in the keyboard focus order of its view: its tab index, whether Tab reaches it, and
// whether it is the accept (Enter) or cancel (Escape) button. The order itself belongs to the view that owns
// the tree's root, which puts it into its root element's record.
struct TabRecord {
    enum Role : std::int32_t { NoRole = 0, Accept = 1, Cancel = 2 };

    std::int32_t tabIndex = -1;
    bool tabStop = false;
    std::int32_t role = NoRole;
    std::vector<UIElement*>* order = nullptr;

    // Marking an element as one button clears whatever role it had; unmarking clears it too.
    void setAcceptButton(bool on) { role = on ? Accept : NoRole; }
    void setCancelButton(bool on) { role = on ? Cancel : NoRole; }
    bool isAcceptButton() const { return role == Accept; }
    bool isCancelButton() const { return role == Cancel; }

    // The subtree's tab stops join the order kept by their root (children first); a tab stop without an
    // index takes the order's length.
    static void registerElement(UIElement* element);
    static void unregisterElement(UIElement* element);
    // Visible and alive with all its ancestors, and inside the current page of the nearest tab panel that
    // has one.
    static bool isFocusable(const UIElement* element);
    // The element or its parent holds the focus.
    static bool isFocusWithin(const UIElement* element);
    // A tab stop, or with acceptParent a child of one; false for an unfocusable element when checked.
    static bool canTakeFocus(const UIElement* element, bool checkFocusable, bool acceptParent);
    // Tab and Shift+Tab move the focus along the order; Enter and Escape activate the accept and cancel
    // buttons. True when it acted.
    static bool navigate(UIElement* element, int key);

    // Set by the widget classes navigation asks about: the current page of a tab panel (element kind 7;
    // null when it shows none), and the toggling of a check box's checked state (kind 8).
    static std::function<UIElement*(const UIElement* tabPanel)>& currentPageQuery();
    static std::function<void(UIElement* checkBox)>& checkBoxToggle();
};

} // namespace F2
