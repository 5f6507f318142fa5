#include "engine/ui/html/Events.h"

#include "engine/ui/html/Event.h"
#include "engine/ui/html/TagBase.h"

namespace F2::html {

Events::~Events() {
    m_pending.clear();
}

void Events::setPointer(float x, float y) {
    m_x = x;
    m_y = y;
}

void Events::push(std::int32_t type, const std::shared_ptr<TagBase>& tag) {
    m_pending.push_back(std::make_shared<Event>(type, m_x, m_y, tag));
}

void Events::dispatch() {
    // A handler may set new HTML, which clears the pending list: what was raised is delivered all the same.
    const std::vector<std::shared_ptr<Event>> events = std::move(m_pending);
    m_pending.clear();
    for (const auto& event : events)
        m_signal.emit(event.get());
}

} // namespace F2::html
