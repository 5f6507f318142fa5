#pragma once

#include "engine/net/websocket/WebSocket.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace F2::testing {

// Records what a client reports through its callbacks, and lets a test wait for it. It must outlive the
// client it watches (the destructor still reports Closing and Closed).
class WebSocketObserver {
public:
    struct Message {
        std::string bytes;
        bool binary = false;
    };

    void watch(WebSocket& socket) {
        socket.setReadyStateCallback([this](WebSocket::ReadyState state) {
            std::lock_guard lock(m_mutex);
            m_states.push_back(state);
            m_changed.notify_all();
        });
        socket.setMessageCallback([this](const char* data, std::uint32_t size, bool binary) {
            std::lock_guard lock(m_mutex);
            m_messages.push_back({std::string(data, size), binary});
            m_changed.notify_all();
        });
    }

    bool waitFor(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20)) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, done);
    }
    bool waitForState(WebSocket::ReadyState state) {
        return waitFor([&] { return !m_states.empty() && m_states.back() == state; });
    }
    bool waitForStates(std::size_t count) {
        return waitFor([&] { return m_states.size() >= count; });
    }
    bool waitForMessages(std::size_t count) {
        return waitFor([&] { return m_messages.size() >= count; });
    }

    std::vector<WebSocket::ReadyState> states() {
        std::lock_guard lock(m_mutex);
        return m_states;
    }
    std::vector<Message> messages() {
        std::lock_guard lock(m_mutex);
        return m_messages;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<WebSocket::ReadyState> m_states;
    std::vector<Message> m_messages;
};

} // namespace F2::testing
