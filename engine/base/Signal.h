#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace F2 {

// A connection to a signal: it stays connected while someone holds its shared pointer (dropping the last
// one disconnects it), until disconnect() is called or the signal is destroyed.
class callback_base {
public:
    callback_base() = default;
    callback_base(const callback_base&) = delete;
    callback_base& operator=(const callback_base&) = delete;
    virtual ~callback_base() = default;

    void disconnect() { m_detached.store(true); }
    bool connected() const { return !m_detached.load(); }

private:
    template <typename> friend class signal;
    std::atomic<bool> m_detached{false};
};

using connection = std::shared_ptr<callback_base>;

template <typename Signature> class callback;

template <typename... Args> class callback<void(Args...)> : public callback_base {
public:
    using function_type = std::function<void(Args...)>;

    explicit callback(function_type function)
        : m_function(std::move(function)) {}

    template <typename... A> void operator()(A&&... args) const {
        if (m_function && connected())
            m_function(std::forward<A>(args)...);
    }

private:
    function_type m_function;
};

class signal_base {
public:
    signal_base() = default;
    signal_base(const signal_base&) = delete;
    signal_base& operator=(const signal_base&) = delete;

protected:
    mutable std::mutex m_mutex;
};

template <typename Signature> class signal;

// A list of weakly held callbacks under the signal's own mutex. Emitting copies the list under the mutex
// and calls, outside it, every callback still alive and connected, in connection order; callbacks may
// connect and disconnect meanwhile (a new connection takes effect from the next emission). Destroying the
// signal disconnects every live callback.
//
//   F2::signal<void(float)> valueChanged;
//   auto keep = valueChanged.connect([](float value) { ... });   // connected while `keep` lives
//   valueChanged.emit(0.5f);
template <typename... Args> class signal<void(Args...)> : public signal_base {
public:
    using callback_base_t = callback<void(Args...)>;
    using function_type = typename callback_base_t::function_type;

    signal() = default;
    ~signal() {
        std::lock_guard lock(m_mutex);
        for (const auto& weak : m_callbacks) {
            if (auto alive = weak.lock())
                alive->m_detached.store(true);
        }
    }

    std::shared_ptr<callback_base_t> connect(function_type function) {
        auto created = std::make_shared<callback_base_t>(std::move(function));
        connect(created);
        return created;
    }
    void connect(const std::shared_ptr<callback_base_t>& existing) {
        if (!existing)
            return;
        std::lock_guard lock(m_mutex);
        // Connections dropped by their holders leave expired entries; a long-lived signal with many
        // short-lived connections must not keep them all.
        std::erase_if(m_callbacks, [](const std::weak_ptr<callback_base_t>& weak) { return weak.expired(); });
        m_callbacks.push_back(existing);
    }

    // Removes the given connection and every expired one.
    void disconnect(const std::shared_ptr<callback_base>& target) {
        std::vector<std::shared_ptr<callback_base_t>> released;
        std::lock_guard lock(m_mutex);
        std::erase_if(m_callbacks, [&](const std::weak_ptr<callback_base_t>& weak) {
            auto alive = weak.lock();
            if (!alive)
                return true;
            if (alive != target)
                return false;
            alive->disconnect();
            released.push_back(std::move(alive));
            return true;
        });
    }
    void disconnectAll() {
        std::vector<std::weak_ptr<callback_base_t>> dropped;
        std::lock_guard lock(m_mutex);
        for (const auto& weak : m_callbacks) {
            if (auto alive = weak.lock())
                alive->disconnect();
        }
        dropped.swap(m_callbacks);
    }

    template <typename... A> void emit(A&&... args) const {
        std::vector<std::weak_ptr<callback_base_t>> copied;
        {
            std::lock_guard lock(m_mutex);
            copied = m_callbacks;
        }
        for (const auto& weak : copied) {
            if (auto alive = weak.lock())
                (*alive)(args...);
        }
    }
    template <typename... A> void operator()(A&&... args) const { emit(std::forward<A>(args)...); }

    // Connections still alive and connected.
    std::size_t size() const {
        std::lock_guard lock(m_mutex);
        std::size_t live = 0;
        for (const auto& weak : m_callbacks) {
            if (auto alive = weak.lock(); alive && alive->connected())
                ++live;
        }
        return live;
    }
    bool empty() const { return size() == 0; }
    std::size_t storedConnectionCountForTesting() const {
        std::lock_guard lock(m_mutex);
        return m_callbacks.size();
    }

private:
    std::vector<std::weak_ptr<callback_base_t>> m_callbacks;
};

} // namespace F2
