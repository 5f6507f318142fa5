#pragma once

#include "engine/base/Signal.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/views/UIPanelSwitcher.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace F2 {

namespace renderer {
class Canvas;
}

// The base of every screen, dialog and popup: it owns one root element, takes part in the view manager's
// stack with a life cycle (activated, deactivated, going back, closed), keeps the tab order of its
// elements, may be drawn blurred and carries an id unique to the instance. Main thread only.
class UIView {
public:
    UIView();
    virtual ~UIView();
    UIView(const UIView&) = delete;
    UIView& operator=(const UIView&) = delete;

    // The view's type name, compared by UIViewManager::hasViewNamed.
    virtual const char* name() const = 0;
    // Resets the blur and gives the focus to the first element of the tab order that can take it, else to
    // the root element.
    virtual void onActivate();
    virtual void onDeactivate() {}
    // The per-frame update of the element tree.
    virtual void update();
    // After the view is created by the manager and after every relayout.
    virtual void onLayout() {}
    // True: the manager may pop the view. False: the view closes itself later (UIViewManager::closeView).
    virtual bool onBack() { return true; }
    // On the view beneath an overlay that became current.
    virtual void onOverlaid() {}
    // 0 plain, 1 dialog, 2 dialog left panel.
    virtual int kind() const { return 0; }
    virtual bool marker() const { return false; }

    // Renders the element tree, inside a blurred layer while blurring is enabled and the blur is above 0;
    // nothing while the screen has no area.
    void draw(renderer::Canvas& canvas);
    // Clamped to [0, 1].
    void setBlur(float amount);
    float blur() const { return m_blur; }
    // The strength of the blurred layer at the current blur.
    float blurStrength() const;
    // The time of a fresh activation, in system-clock ticks (100 ns).
    void markStart();
    std::int64_t startTicks() const { return m_startTicks; }
    // Milliseconds since the last fresh activation.
    std::int64_t elapsedMs() const;
    std::string id() const { return m_id; }
    // Visible and the view manager's current view.
    bool isCurrent() const;

    UIElement& element() { return m_element; }
    const UIElement& element() const { return m_element; }
    UIPanelSwitcher& panelSwitcher() { return m_panelSwitcher; }
    const std::vector<UIElement*>& tabOrder() const { return m_tabOrder; }
    // Expires when the view is destroyed; for callbacks left for a later frame.
    std::weak_ptr<int> lifeToken() const { return m_life; }

    // Drawn over the view beneath it, which keeps being updated and drawn first.
    bool overlay = false;
    // The view beneath an overlay; set by whoever opens the overlay.
    UIView* underlyingView = nullptr;
    // At most one instance may exist (checked by whoever creates views).
    bool singleton = false;
    // ARGB; opaque black, dialogs 0.
    std::uint32_t color = 0xFF000000u;
    // May be drawn blurred.
    bool blurEnabled = false;

    // Each time the manager makes the view current.
    signal<void()> activated;
    // When a view that refused onBack starts closing itself.
    signal<void()> closing;
    // When a dialog's showing animation has finished.
    signal<void()> shown;
    // From UIViewManager::closeView.
    signal<void()> closed;

    static constexpr float kMaxBlurStrength = 50.0f;

private:
    UIElement m_element;
    UIPanelSwitcher m_panelSwitcher;
    std::int64_t m_startTicks = 0;
    std::vector<UIElement*> m_tabOrder;
    float m_blur = 0.0f;
    std::string m_id;
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

} // namespace F2
