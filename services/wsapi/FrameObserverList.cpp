#include "services/wsapi/FrameObserverList.h"

#include <algorithm>

namespace F2::services::wsapi {

std::vector<std::pair<int, FrameObserverList::Observer>>& FrameObserverList::editable() {
    if (!m_emitting)
        return m_active;
    if (!m_dirty) {
        m_pending = m_active;
        m_dirty = true;
    }
    return m_pending;
}

void FrameObserverList::add(int id, Observer observer) {
    editable().emplace_back(id, std::move(observer));
}

void FrameObserverList::remove(int id) {
    std::erase_if(editable(), [id](const auto& entry) { return entry.first == id; });
}

void FrameObserverList::emit(const char* data, std::size_t count, bool binary) {
    if (m_emitting)
        return;
    m_emitting = true;
    for (const auto& [id, observer] : m_active) {
        if (observer)
            observer(data, count, binary);
    }
    if (m_dirty)
        m_active = std::move(m_pending);
    m_pending.clear();
    m_dirty = false;
    m_emitting = false;
}

} // namespace F2::services::wsapi
