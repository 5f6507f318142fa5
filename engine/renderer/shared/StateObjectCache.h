#pragma once

#include <deque>
#include <memory>
#include <mutex>

namespace F2::renderer::shared {

// One shared state object per distinct description, kept in creation order for the device's lifetime.
// Object must offer description() returning a pointer to its Description.
template <class Object, class Description> class StateObjectCache {
public:
    // The first object with an equal description, else a new one from make(desc) (a unique_ptr<Object>);
    // onCreated runs for a new object. The mutex is held for the whole search-or-create.
    template <class Make, class OnCreated>
    Object* findOrCreate(const Description& desc, Make&& make, OnCreated&& onCreated) {
        std::lock_guard lock(m_mutex);
        for (const auto& object : m_objects)
            if (*object->description() == desc)
                return object.get();
        std::unique_ptr<Object> created = make(desc);
        if (!created)
            return nullptr;
        m_objects.push_back(std::move(created));
        onCreated();
        return m_objects.back().get();
    }

    std::size_t size() const {
        std::lock_guard lock(m_mutex);
        return m_objects.size();
    }

    // Destroys every object, newest last; returns how many there were.
    std::size_t clear() {
        std::deque<std::unique_ptr<Object>> objects;
        {
            std::lock_guard lock(m_mutex);
            objects.swap(m_objects);
        }
        const std::size_t count = objects.size();
        objects.clear();
        return count;
    }

private:
    mutable std::mutex m_mutex;
    std::deque<std::unique_ptr<Object>> m_objects;
};

} // namespace F2::renderer::shared
