#include "engine/ui/views/UIPanelSwitcher.h"

#include "engine/ui/animation/AnimationBuilders.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/views/ViewHost.h"

namespace F2 {

namespace {

void callHandler(const std::map<UIElement*, UIPanelSwitcher::PanelHandler>& handlers, UIElement* panel) {
    const auto it = handlers.find(panel);
    if (it != handlers.end() && it->second)
        it->second(nullptr);
}

} // namespace

UIPanelSwitcher::~UIPanelSwitcher() = default;

bool UIPanelSwitcher::back() {
    topPanel = nullptr;
    if (auto locked = stack.tryLock(); locked && !locked.empty())
        topPanel = locked.top();
    // The leave handler hears of every attempt, also one that finds nothing to go back to.
    callHandler(leaveHandlers, currentPanel);
    if (stack.empty())
        return false;
    ViewHost::current().hideKeyboardIfShown();
    UIElement* panel = nullptr;
    {
        auto locked = stack.tryLock();
        if (!locked || locked.empty())
            return false;
        panel = locked.pop();
    }
    if (currentPanel)
        currentPanel->setVisible(false);
    if (panel)
        panel->setVisible(true);
    currentPanel = panel;
    callHandler(enterHandlers, panel);
    if (onPanelChanged)
        onPanelChanged(nullptr);
    if (onPanelShown)
        onPanelShown(panel);
    if (panel)
        panel->addAnimation(TranslateAnimation(kSlideMs, kSlideFromX, 0.0f).build());
    return true;
}

} // namespace F2
