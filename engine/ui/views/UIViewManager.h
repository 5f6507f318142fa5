#pragma once

#include "engine/base/Signal.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace F2 {

class UIDelayedHandler;
class UIElement;
class UIView;

// The stack of open views: which view is current, back navigation, delayed calls made for views, laying
// all views out again when the screen changes and restyling them when the style sheet changes. It does not
// own the views. Main thread only.
class UIViewManager {
public:
    UIViewManager();
    virtual ~UIViewManager();
    UIViewManager(const UIViewManager&) = delete;
    UIViewManager& operator=(const UIViewManager&) = delete;

    // The process's manager, created on first use and never destroyed.
    static UIViewManager& instance();
    // The process's manager, or null before anyone asked for it.
    static UIViewManager* existingInstance();

    // Pushes the view (unless it already is the top) and activates it; while any view is closing itself
    // the request waits, frame by frame, until none is.
    void openView(UIView* view);
    // Back navigation: the current view's panels first, then the view itself. True when handled.
    bool goBack();
    // Removes every entry of the view from the stack; false when it is not in the stack.
    bool closeView(UIView* view);
    // Pops every view above the view, then activates it.
    void popTo(UIView* view);
    // The view directly below the top, or null.
    UIView* previousView() const;
    bool hasView(const UIView* view) const;
    bool hasViewNamed(std::string_view name) const;
    // Calls callback(element) on the first frame pass after delayMs milliseconds; a negative delay schedules
    // nothing.
    void postDelayed(UIView* view, std::function<bool(UIElement*)> callback, UIElement* element,
                     std::int64_t delayMs);
    // Runs the due delayed calls in the order they were posted; the frame calls it between the current
    // view's update and its drawing.
    void processDelayed();
    // Lays every registered view out again (the current one last).
    void relayoutViews();
    // A view that goes away leaves the stack, the lists and the current place.
    void forgetView(UIView* view);
    // Registers a created view, for relayouts and restyling.
    void addView(UIView* view);

    UIView* currentView() const { return m_currentView; }
    const std::vector<UIView*>& stack() const { return m_stack; }
    const std::vector<UIView*>& views() const { return m_views; }
    bool isClosing(const UIView* view) const;
    std::size_t pendingDelayedCount() const { return m_delayed.size(); }

    // Callbacks the application runs in order in its start-up sequence.
    std::vector<std::function<void()>> startupSteps;
    // With the new current view on every activation.
    signal<void(UIView*)> viewChanged;
    // With the view on every successful closeView.
    signal<void(UIView*)> viewClosed;

private:
    void activate(UIView* view);
    void restyle();

    UIView* m_currentView = nullptr;
    std::vector<UIView*> m_views;
    std::vector<std::unique_ptr<UIDelayedHandler>> m_delayed;
    std::vector<UIView*> m_stack;
    std::vector<connection> m_connections;
    std::unordered_set<UIView*> m_closing;
    // Lets callbacks left for a later frame notice that the manager went away.
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

} // namespace F2
