#pragma once

#include "engine/ui/element/ElementRef.h"

#include <functional>

namespace F2 {

class UIElement;
class UIView;

// One call the view manager makes for a view once a delay has passed (UIViewManager::postDelayed). The
// manager's pending list owns it; its per-frame pass fires and deletes it.
class UIDelayedHandler {
public:
    // Takes the application time as the start; the creator fills in the rest.
    UIDelayedHandler();
    virtual ~UIDelayedHandler();
    UIDelayedHandler(const UIDelayedHandler&) = delete;
    UIDelayedHandler& operator=(const UIDelayedHandler&) = delete;

    // The view that asked for the call; kept for whoever inspects the list, not used by the firing.
    UIView* view = nullptr;
    // Called with the element when the delay has passed; its result is ignored.
    std::function<bool(UIElement*)> callback;
    // The callback's argument, held weakly: without it, or once it is destroyed, the callback is not called.
    ElementRef element;
    double start = 0.0;
    double delay = 0.0;
    bool done = false;
};

} // namespace F2
