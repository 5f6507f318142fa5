#include "engine/ui/views/WindowsManager.h"

#include "engine/renderer/api/ISystemWindow.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/views/UIView.h"
#include "engine/ui/views/UIViewManager.h"
#include "engine/ui/views/ViewHost.h"

namespace F2 {

namespace {

WindowsManager*& instanceSlot() {
    static WindowsManager* registry = nullptr;
    return registry;
}

bool contains(const WindowsManager::Rect& rect, float x, float y) {
    return rect.left <= x && x <= rect.right && rect.top <= y && y <= rect.bottom;
}

} // namespace

WindowsManager* WindowsManager::instance() {
    if (!instanceSlot())
        instanceSlot() = new WindowsManager();
    return instanceSlot();
}

WindowsManager::WindowsManager()
    : m_windows(8) {
    m_windows.max_load_factor(1.0f);
    UIViewManager& views = UIViewManager::instance();
    UIElement* hidden = layer();
    if (UIView* current = views.currentView())
        current->element().addChild(hidden);
    // The layer follows the current view from the frame after the change, and leaves a closed view's tree on
    // the frame after the close.
    m_connections.push_back(views.viewChanged.connect([this](UIView* view) {
        if (!view)
            return;
        ViewHost::current().nextFrame([this, root = view->element().ref()] {
            if (UIElement* element = root.get())
                element->addChild(layer());
        });
    }));
    m_connections.push_back(views.viewClosed.connect([this](UIView* view) {
        if (!view || !m_layer || m_layer.get()->parent() != &view->element())
            return;
        ViewHost::current().nextFrame([this, root = view->element().ref()] {
            UIElement* element = root.get();
            UIElement* hidden = m_layer.get();
            if (element && hidden && hidden->parent() == element)
                hidden->removeFromParent();
        });
    }));
}

UIElement* WindowsManager::layer() {
    UIElement* hidden = m_layer.get();
    if (hidden && !hidden->dead())
        return hidden;
    hidden = new UIElement();
    hidden->setName("pWindowsManager");
    hidden->setVisible(false);
    m_layer = hidden->ref();
    return hidden;
}

WindowsManager* WindowsManager::existingInstance() {
    return instanceSlot();
}

void WindowsManager::releaseLayerFrom(UIElement* element) {
    WindowsManager* registry = instanceSlot();
    UIElement* hidden = registry ? registry->m_layer.get() : nullptr;
    if (hidden && element && hidden->parent() == element)
        hidden->removeFromParent();
}

renderer::api::ISystemWindow* WindowsManager::windowAt(float x, float y) const {
    for (const auto& [window, rect] : m_windows) {
        if (rect && contains(*rect, x, y))
            return window;
    }
    return nullptr;
}

UIElement* WindowsManager::keyboardTarget() const {
    UIElement* focused = UIElement::focusedElement();
    if (!focused)
        return nullptr;
    const auto global = focused->getGlobalRect(false);
    for (const auto& [window, rect] : m_windows) {
        if (!rect || !contains(*rect, global.left, global.top))
            continue;
        if (!window)
            return focused;
        return window->isActive() ? focused : nullptr;
    }
    return focused;
}

const WindowsManager::Rect* WindowsManager::rectOf(renderer::api::ISystemWindow* window) const {
    const auto it = m_windows.find(window);
    return it == m_windows.end() ? nullptr : it->second;
}

std::vector<renderer::api::ISystemWindow*> WindowsManager::windows() const {
    std::vector<renderer::api::ISystemWindow*> result;
    result.reserve(m_windows.size());
    for (const auto& entry : m_windows)
        result.push_back(entry.first);
    return result;
}

void WindowsManager::registerWindow(renderer::api::ISystemWindow* window, const Rect* rect) {
    m_windows[window] = rect;
}

void WindowsManager::unregisterWindow(renderer::api::ISystemWindow* window) {
    m_windows.erase(window);
}

} // namespace F2
