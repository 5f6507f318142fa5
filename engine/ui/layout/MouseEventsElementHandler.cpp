#include "engine/ui/layout/MouseEventsElementHandler.h"

#include <atomic>
#include <vector>

namespace F2 {

namespace {

using Rect = renderer::canvas::RectF;

// Above the small constants other code registers its handlers under.
std::int32_t nextHandlerKey() {
    static std::atomic<std::int32_t> next{0x40000000};
    return next++;
}

HandlerList& listOf(UIElement::EventHandlers& events, int kind) {
    switch (kind) {
    case MouseEventsElementHandler::Hover:
        return events.pointerMove;
    case MouseEventsElementHandler::Press:
        return events.press;
    case MouseEventsElementHandler::Move:
        return events.drag;
    case MouseEventsElementHandler::Release:
        return events.release;
    case MouseEventsElementHandler::DragStart:
        return events.touchDragStart;
    case MouseEventsElementHandler::DragMove:
        return events.touchDragMove;
    default:
        return events.touchDragEnd;
    }
}

} // namespace

MouseEventsElementHandler::MouseEventsElementHandler()
    : m_handlerKey(nextHandlerKey()) {
    registerTrackedDrawing<MouseEventsElementHandler>();
}

MouseEventsElementHandler::~MouseEventsElementHandler() {
    setEventSource(nullptr);
}

void MouseEventsElementHandler::setEventSource(UIElement* source) {
    if (source == m_eventSource)
        return;
    // A source destroyed before the handler took its lists with it.
    if (m_eventSource && m_sourceRef.get() == m_eventSource) {
        if (UIElement::EventHandlers* old = m_eventSource->eventsIfAny()) {
            for (int kind = 0; kind < KindCount; ++kind)
                listOf(*old, kind).remove(m_handlerKey);
        }
    }
    m_eventSource = source;
    m_sourceRef = source ? source->ref() : ElementRef();
    if (!source)
        return;
    UIElement::EventHandlers& events = source->events();
    for (int kind = 0; kind < KindCount; ++kind) {
        listOf(events, kind).assign(m_handlerKey, [this, kind](UIElement*, float x, float y) {
            return deliver(kind, m_eventSource, x, y);
        });
    }
}

UIElement* MouseEventsElementHandler::eventSource(bool inherit) const {
    if (m_eventSource || !inherit)
        return m_eventSource;
    for (UIElement* ancestor = parent(); ancestor; ancestor = ancestor->parent()) {
        auto* handler = dynamic_cast<MouseEventsElementHandler*>(ancestor);
        if (!handler)
            return nullptr;
        if (handler->m_eventSource)
            return handler->m_eventSource;
    }
    return nullptr;
}

MouseEventsElementHandler* MouseEventsElementHandler::findHandlerWithSource() {
    MouseEventsElementHandler* handler = this;
    while (handler) {
        if (handler->m_eventSource)
            return handler;
        handler = dynamic_cast<MouseEventsElementHandler*>(handler->parent());
    }
    return nullptr;
}

bool MouseEventsElementHandler::deliver(int kind, UIElement* source, float x, float y) {
    if (!source || !isVisibleInTree())
        return false;
    const Rect sourceRect = source->getGlobalRect(false);
    const float x0 = sourceRect.left;
    const float y0 = sourceRect.top;
    const Rect visible = getGlobalRect(true);
    if (!visible.isEmpty() && !visible.contains(x0 + x, y0 + y) && (kind == Press || kind == DragStart))
        return false;
    const std::vector<UIElement*> nested = children();
    for (UIElement* child : nested) {
        auto* handler = dynamic_cast<MouseEventsElementHandler*>(child);
        if (handler && !handler->m_eventSource && handler->deliver(kind, source, x, y))
            return true;
    }
    const Rect own = getGlobalRect(false);
    return dispatch(kind, x - (own.left - x0), y - (own.top - y0));
}

bool MouseEventsElementHandler::dispatch(int kind, float x, float y) {
    switch (kind) {
    case Hover:
        return onHover(x, y);
    case Press:
        return onPressed(x, y);
    case Move:
        return onMoved(x, y);
    case Release:
        return onReleased(x, y);
    case DragStart:
        return onDragStart(x, y);
    case DragMove:
        return onDragMove(x, y);
    default:
        return onDragEnd(x, y);
    }
}

} // namespace F2
