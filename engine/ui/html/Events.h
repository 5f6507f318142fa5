#pragma once

#include "engine/base/Signal.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace F2::html {

class Event;
class TagBase;

// The pointer events of one HTML view: those raised during one pointer notification wait here and are then
// handed, one after the other, to the handlers connected to the signal. Shared by the view and its
// documents. UI thread.
class Events {
public:
    using Signal = F2::signal<void(Event*)>;

    Events() = default;
    ~Events();
    Events(const Events&) = delete;
    Events& operator=(const Events&) = delete;

    Signal& signal() { return m_signal; }
    // The pointer position the next pushes carry; (-1, -1) after the pointer left the view.
    void setPointer(float x, float y);
    float x() const { return m_x; }
    float y() const { return m_y; }
    void push(std::int32_t type, const std::shared_ptr<TagBase>& tag);
    // Drops the pending events undelivered.
    void clear() { m_pending.clear(); }
    // Delivers the pending events in order to every handler still connected, then forgets them. Handlers
    // may connect, disconnect and replace the document meanwhile.
    void dispatch();
    const std::vector<std::shared_ptr<Event>>& pending() const { return m_pending; }

private:
    // Destroyed after the pending events.
    Signal m_signal;
    std::vector<std::shared_ptr<Event>> m_pending;
    float m_x = -1.0f;
    float m_y = -1.0f;
};

} // namespace F2::html
