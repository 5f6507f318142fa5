#include "engine/ui/views/UIViewManager.h"

#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/styles/StyleSheet.h"
#include "engine/ui/views/UIDelayedHandler.h"
#include "engine/ui/views/UIView.h"
#include "engine/ui/views/ViewHost.h"
#include "engine/ui/widgets/Hints.h"

#include <algorithm>

namespace F2 {

namespace {

UIViewManager*& instanceSlot() {
    static UIViewManager* manager = nullptr;
    return manager;
}

} // namespace

UIViewManager::UIViewManager() {
    m_connections.push_back(ui::styles::StyleSheet::instance().mediaChanged.connect([this] { restyle(); }));
}

UIViewManager::~UIViewManager() {
    if (instanceSlot() == this)
        instanceSlot() = nullptr;
}

UIViewManager& UIViewManager::instance() {
    if (!instanceSlot())
        instanceSlot() = new UIViewManager();
    return *instanceSlot();
}

UIViewManager* UIViewManager::existingInstance() {
    return instanceSlot();
}

void UIViewManager::activate(UIView* view) {
    if (!view)
        return;
    bool fresh = true;
    UIView* old = m_currentView;
    if (old && old != view) {
        old->onDeactivate();
        UIElement::notifyDeactivated(&old->element());
        // Coming back from an overlay does not restart the view beneath it.
        if (old->overlay && old->underlyingView == view)
            fresh = false;
    }
    ViewHost::current().hideKeyboardIfShown();
    m_currentView = view;
    view->activated.emit();
    viewChanged.emit(view);
    if (fresh) {
        view->markStart();
        view->onActivate();
        UIElement::notifyActivated(&view->element());
    }
    if (view->overlay && view->underlyingView)
        view->underlyingView->onOverlaid();
}

void UIViewManager::openView(UIView* view) {
    if (!view)
        return;
    if (!m_closing.empty()) {
        ViewHost::current().nextFrame(
            [this, view, manager = std::weak_ptr<int>(m_life), alive = view->lifeToken()] {
                if (!manager.expired() && !alive.expired())
                    openView(view);
            });
        return;
    }
    if (m_stack.empty() || m_stack.back() != view)
        m_stack.push_back(view);
    activate(view);
}

bool UIViewManager::goBack() {
    UIView* current = m_currentView;
    if (!current)
        return false;
    UIPanelSwitcher& panels = current->panelSwitcher();
    if (panels.pages.size() > 1 && panels.back())
        return true;
    if (!current->onBack()) {
        m_closing.insert(current);
        return true;
    }
    if (m_stack.size() < 2)
        return false;
    m_closing.erase(current);
    m_stack.pop_back();
    activate(m_stack.back());
    return true;
}

bool UIViewManager::closeView(UIView* view) {
    if (!hasView(view))
        return false;
    view->closed.emit();
    viewClosed.emit(view);
    m_closing.erase(view);
    if (m_stack.back() == view) {
        m_stack.pop_back();
        if (!m_stack.empty())
            activate(m_stack.back());
    } else {
        std::erase(m_stack, view);
    }
    return true;
}

void UIViewManager::popTo(UIView* view) {
    while (!m_stack.empty() && m_stack.back() != view) {
        m_closing.erase(m_stack.back());
        m_stack.pop_back();
    }
    activate(view);
}

UIView* UIViewManager::previousView() const {
    return m_stack.size() < 2 ? nullptr : m_stack[m_stack.size() - 2];
}

bool UIViewManager::hasView(const UIView* view) const {
    return view && std::find(m_stack.begin(), m_stack.end(), view) != m_stack.end();
}

bool UIViewManager::hasViewNamed(std::string_view name) const {
    return std::any_of(m_stack.begin(), m_stack.end(),
                       [name](const UIView* view) { return std::string_view(view->name()) == name; });
}

bool UIViewManager::isClosing(const UIView* view) const {
    return m_closing.count(const_cast<UIView*>(view)) != 0;
}

void UIViewManager::postDelayed(UIView* view, std::function<bool(UIElement*)> callback, UIElement* element,
                                std::int64_t delayMs) {
    if (delayMs < 0)
        return;
    auto handler = std::make_unique<UIDelayedHandler>();
    handler->delay = static_cast<double>(delayMs);
    handler->callback = std::move(callback);
    handler->view = view;
    handler->element = element ? element->ref() : ElementRef();
    m_delayed.push_back(std::move(handler));
}

void UIViewManager::processDelayed() {
    if (m_delayed.empty())
        return;
    const double now = static_cast<double>(UIEnvironment::current().elapsedMs());
    // Calls posted by the callbacks are appended behind this pass's end and wait for the next pass.
    const std::size_t count = m_delayed.size();
    for (std::size_t i = 0; i < count; ++i) {
        UIDelayedHandler* handler = m_delayed[i].get();
        if (handler->done || !(now > handler->start + handler->delay))
            continue;
        if (UIElement* element = handler->element.get(); element && handler->callback)
            handler->callback(element);
        handler->done = true;
    }
    std::erase_if(m_delayed, [](const std::unique_ptr<UIDelayedHandler>& handler) { return handler->done; });
}

void UIViewManager::relayoutViews() {
    hideAllHints(false);
    const ViewHost& host = ViewHost::current();
    if (host.hideAllPopups)
        host.hideAllPopups();
    const auto relayout = [](UIView* view) {
        view->element().requestLayout(true, true);
        view->onLayout();
    };
    for (UIView* view : std::vector<UIView*>(m_views)) {
        if (view != m_currentView)
            relayout(view);
    }
    if (m_currentView)
        relayout(m_currentView);
    if (host.relayoutMobileScreens)
        host.relayoutMobileScreens();
}

void UIViewManager::restyle() {
    for (UIView* view : std::vector<UIView*>(m_views))
        ui::styles::StyleSheet::instance().applyStyles(&view->element());
}

void UIViewManager::addView(UIView* view) {
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void UIViewManager::forgetView(UIView* view) {
    std::erase(m_stack, view);
    std::erase(m_views, view);
    m_closing.erase(view);
    for (const auto& handler : m_delayed) {
        if (handler->view == view)
            handler->view = nullptr;
    }
    if (m_currentView == view)
        m_currentView = nullptr;
}

} // namespace F2
