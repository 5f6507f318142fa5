#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

namespace F2 {

// A last-in-first-out stack under a mutex with a condition variable. Readers that must not wait for the lock
// take it with tryLock and give up when another holder has it.
template <typename T> class ThreadSafeStack {
public:
    ThreadSafeStack() = default;
    ThreadSafeStack(const ThreadSafeStack&) = delete;
    ThreadSafeStack& operator=(const ThreadSafeStack&) = delete;
    virtual ~ThreadSafeStack() = default;

    void push(T item) {
        {
            std::lock_guard lock(m_mutex);
            m_items.push_back(std::move(item));
        }
        m_ready.notify_one();
    }
    // Waits while the stack is empty, then takes the top.
    T waitPop() {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [this] { return !m_items.empty(); });
        return takeTop();
    }
    std::size_t size() const {
        std::lock_guard lock(m_mutex);
        return m_items.size();
    }
    bool empty() const { return size() == 0; }
    void clear() {
        std::lock_guard lock(m_mutex);
        m_items.clear();
    }

    // The stack held under its lock, for a caller that reads and pops in one step; empty when the lock is
    // busy.
    class Locked {
    public:
        explicit operator bool() const { return m_lock.owns_lock(); }
        bool empty() const { return m_stack.m_items.empty(); }
        std::size_t size() const { return m_stack.m_items.size(); }
        const T& top() const { return m_stack.m_items.back(); }
        T pop() { return m_stack.takeTop(); }

    private:
        friend class ThreadSafeStack;
        explicit Locked(ThreadSafeStack& stack)
            : m_stack(stack)
            , m_lock(stack.m_mutex, std::try_to_lock) {}
        ThreadSafeStack& m_stack;
        std::unique_lock<std::mutex> m_lock;
    };
    Locked tryLock() { return Locked(*this); }

private:
    T takeTop() {
        T item = std::move(m_items.back());
        m_items.pop_back();
        // A drained deque lets its blocks go, so that the next pushes start at the beginning again.
        if (m_items.empty())
            std::deque<T>().swap(m_items);
        return item;
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<T> m_items;
};

} // namespace F2
