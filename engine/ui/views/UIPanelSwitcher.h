#pragma once

#include "engine/base/ThreadSafeStack.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace F2 {

class UIElement;

// A view's history of panels (children of its element tree) that back navigation unwinds before the view
// stack: going back hides the current panel and slides the previous one in from the left. The view fills the
// stack, the page list and the handlers; the switcher does not own the panels.
class UIPanelSwitcher {
public:
    using PanelHandler = std::function<void(UIElement*)>;

    UIPanelSwitcher() = default;
    virtual ~UIPanelSwitcher();
    UIPanelSwitcher(const UIPanelSwitcher&) = delete;
    UIPanelSwitcher& operator=(const UIPanelSwitcher&) = delete;

    // Goes back one panel; true when a panel was popped. Gives up (false) when another holder has the stack.
    bool back();

    UIElement* currentPanel = nullptr;
    // The top of the stack when the last back began; null when it was empty or busy.
    UIElement* topPanel = nullptr;
    // Panels to return to, the most recent on top.
    ThreadSafeStack<UIElement*> stack;
    // Back navigation uses the switcher only while this holds more than one entry.
    std::vector<std::int32_t> pages;
    // After every successful back: with null, and with the new current panel.
    PanelHandler onPanelChanged;
    PanelHandler onPanelShown;
    // Called with null when back begins while the panel is current.
    std::map<UIElement*, PanelHandler> leaveHandlers;
    // Called with null when the panel becomes current through back.
    std::map<UIElement*, PanelHandler> enterHandlers;
    std::map<UIElement*, std::string> panelNames;

    static constexpr float kSlideMs = 200.0f;
    static constexpr float kSlideFromX = -1500.0f;
};

} // namespace F2
