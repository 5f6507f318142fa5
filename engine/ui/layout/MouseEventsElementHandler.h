#pragma once

#include "engine/ui/widgets/UIControl.h"

#include <cstdint>

namespace F2 {

// A control that takes its pointer events from another element, its event source, instead of its own hit
// testing: it hangs seven callbacks into the source's pointer handler lists and turns each event into a call
// of one of the seven handlers below, with the point in the control's own coordinates. Nested handlers
// without a source of their own get the events of the outer one first. The source must outlive the handler
// or be cleared before it goes; a handler destroyed after its source leaves it alone. Main thread only.
class MouseEventsElementHandler : public UIControl {
public:
    enum EventKind : int {
        Hover = 0,
        Press,
        Move,
        Release,
        DragStart,
        DragMove,
        DragEnd,
        KindCount,
    };

    MouseEventsElementHandler();
    ~MouseEventsElementHandler() override;

    // Connects to the element's lists (null disconnects); connecting twice to one source keeps one entry
    // per list, and switching sources leaves nothing in the old one's lists.
    void setEventSource(UIElement* source);
    // The own source; with inherit and none of its own, the first one set on the chain of enclosing
    // handlers (null at the first ancestor that is not a handler).
    UIElement* eventSource(bool inherit = false) const;
    // This handler when it has a source, else the nearest enclosing handler that has one.
    MouseEventsElementHandler* findHandlerWithSource();
    std::int32_t handlerKey() const { return m_handlerKey; }

    // Runs the delivery of one event as the source's list does: false without a source, while the handler
    // or an ancestor is hidden, and for a press or drag start outside the handler's visible rectangle.
    bool deliver(int kind, UIElement* source, float x, float y);

    // The handlers, with the point relative to the handler's top-left corner; true when handled. Hover,
    // move and release come from the hit-tested pointer lists; the drag events carry window coordinates.
    virtual bool onHover(float x, float y) { return false; }
    virtual bool onPressed(float x, float y) { return false; }
    virtual bool onMoved(float x, float y) { return false; }
    virtual bool onReleased(float x, float y) { return false; }
    virtual bool onDragStart(float x, float y) { return false; }
    virtual bool onDragMove(float x, float y) { return false; }
    virtual bool onDragEnd(float x, float y) { return false; }

private:
    bool dispatch(int kind, float x, float y);

    UIElement* m_eventSource = nullptr;
    // Whether the source still exists when the handler lets go of it: a tree torn down as a whole may
    // destroy the source first.
    ElementRef m_sourceRef;
    // A key of its own per handler: the element's lists are keyed by 32 bits, which an address on this
    // platform does not fit.
    std::int32_t m_handlerKey;
};

} // namespace F2
