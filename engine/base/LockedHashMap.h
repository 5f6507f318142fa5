#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace F2 {

// Shared values under integer ids handed out from a counter that starts at 1, guarded by a mutex. Holders
// of signal connections keep them here: erasing an id releases (and so disconnects) its value.
template <typename T> class LockedHashMap {
public:
    using Id = std::uint32_t;
    static constexpr Id noId = static_cast<Id>(-1);

    LockedHashMap() { m_map.max_load_factor(1.0f); }
    LockedHashMap(const LockedHashMap&) = delete;
    LockedHashMap& operator=(const LockedHashMap&) = delete;
    ~LockedHashMap() { clear(); }

    Id insert(std::shared_ptr<T> value) {
        std::lock_guard lock(m_mutex);
        const Id id = m_nextId++;
        m_map.emplace(id, std::move(value));
        return id;
    }

    // A missing id has no effect. Values are released outside the lock.
    bool erase(Id id) {
        std::shared_ptr<T> released;
        std::lock_guard lock(m_mutex);
        auto found = m_map.find(id);
        if (found == m_map.end())
            return false;
        released = std::move(found->second);
        m_map.erase(found);
        return true;
    }

    void clear() {
        std::unordered_map<Id, std::shared_ptr<T>> released;
        {
            std::lock_guard lock(m_mutex);
            released.swap(m_map);
        }
    }

    std::shared_ptr<T> find(Id id) const {
        std::lock_guard lock(m_mutex);
        auto found = m_map.find(id);
        return found == m_map.end() ? nullptr : found->second;
    }
    bool contains(Id id) const {
        std::lock_guard lock(m_mutex);
        return m_map.count(id) != 0;
    }
    std::size_t size() const {
        std::lock_guard lock(m_mutex);
        return m_map.size();
    }

private:
    Id m_nextId = 1;
    std::unordered_map<Id, std::shared_ptr<T>> m_map{8};
    mutable std::mutex m_mutex;
};

} // namespace F2
