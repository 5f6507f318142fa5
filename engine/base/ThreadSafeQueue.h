#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace F2 {

// A deque of items under a mutex with a condition variable. Any thread may push; consumers either wait
// (waitPop) or give up at once when the queue is empty or another thread holds the lock (tryPop), which
// is what the frame's drain of the bus's incoming tasks needs.
template <typename T> class ThreadSafeQueue {
public:
    ThreadSafeQueue() = default;
    ThreadSafeQueue(const ThreadSafeQueue&) = delete;
    ThreadSafeQueue& operator=(const ThreadSafeQueue&) = delete;
    virtual ~ThreadSafeQueue() = default;

    void push(T&& item) {
        {
            std::lock_guard lock(m_mutex);
            m_items.push_back(std::move(item));
            ++m_pushed;
        }
        m_ready.notify_one();
    }
    void push(const T& item) { push(T(item)); }

    template <typename... Args> void emplace(Args&&... args) {
        {
            std::lock_guard lock(m_mutex);
            m_items.emplace_back(std::forward<Args>(args)...);
            ++m_pushed;
        }
        m_ready.notify_one();
    }

    // Waits while the queue is empty, then moves the front item out.
    T waitPop() {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [this] { return !m_items.empty(); });
        return takeFront();
    }

    // As waitPop, but gives up after `timeout` (for threads that must also notice a stop request).
    template <typename Rep, typename Period>
    std::optional<T> waitPopFor(std::chrono::duration<Rep, Period> timeout) {
        std::unique_lock lock(m_mutex);
        if (!m_ready.wait_for(lock, timeout, [this] { return !m_items.empty(); }))
            return std::nullopt;
        return takeFront();
    }

    // Pops the front item unless the queue is empty or its lock is held elsewhere; never blocks.
    bool tryPop(T& out) {
        std::unique_lock lock(m_mutex, std::try_to_lock);
        if (!lock.owns_lock() || m_items.empty())
            return false;
        out = takeFront();
        return true;
    }

    // Pops the front item when there is one, waiting for the lock but not for an item.
    bool pop(T& out) {
        std::lock_guard lock(m_mutex);
        if (m_items.empty())
            return false;
        out = takeFront();
        return true;
    }

    // Destroys the queued items outside the lock, so that their destructors may use the queue.
    void clear() {
        std::deque<T> dropped;
        {
            std::lock_guard lock(m_mutex);
            if (m_items.empty())
                return;
            dropped.swap(m_items);
        }
    }

    std::size_t size() const {
        std::lock_guard lock(m_mutex);
        return m_items.size();
    }
    bool empty() const { return size() == 0; }
    // How many items were ever pushed.
    std::uint64_t pushedCount() const {
        std::lock_guard lock(m_mutex);
        return m_pushed;
    }

private:
    T takeFront() {
        T item = std::move(m_items.front());
        m_items.pop_front();
        return item;
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<T> m_items;
    std::uint64_t m_pushed = 0;
};

} // namespace F2
