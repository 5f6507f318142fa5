#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace F2::services::wsapi {

// The raw-frame observers of a channel. Changes made while the list is being emitted go to a pending copy
// that replaces the active list when the emission ends. The owner serialises every call.
class FrameObserverList {
public:
    using Observer = std::function<void(const char* data, std::size_t count, bool binary)>;

    void add(int id, Observer observer);
    void remove(int id);
    void emit(const char* data, std::size_t count, bool binary);
    bool empty() const { return m_active.empty() && (!m_dirty || m_pending.empty()); }

private:
    std::vector<std::pair<int, Observer>>& editable();

    bool m_emitting = false;
    bool m_dirty = false;
    std::vector<std::pair<int, Observer>> m_active;
    std::vector<std::pair<int, Observer>> m_pending;
};

} // namespace F2::services::wsapi
