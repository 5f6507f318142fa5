#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>

namespace F2 {
struct NetworkTrafficEvent;
}

// One received websocket API message: the routing members pulled out, the payload "msg" and every
// other top-level member kept as compact JSON text.
class WSMessage {
public:
    static constexpr int32_t kNotRead = -3;
    // What a "status" that holds no number (text, null, a bool, a container) reads as: no success test
    // passes it, so an answer that carries one fails its request.
    static constexpr int32_t kStatusNotNumber = std::numeric_limits<int32_t>::min();

    WSMessage() = default;
    explicit WSMessage(std::string name, int32_t status = -1);

    // Never fails visibly: text that cannot be read gives the empty message with status -3.
    // A length of 0 means NUL-terminated.
    static WSMessage fromText(const char* text, size_t length);
    static WSMessage fromSockJSFrame(const char* frame, size_t length);

    std::string name() const { return m_name; }
    std::string requestId() const { return m_requestId; }
    std::string text() const { return m_msg; }
    int32_t status() const { return m_status; }
    const std::string& msName() const { return m_msName; }
    const std::unordered_map<std::string, std::string>& params() const { return m_params; }
    const std::shared_ptr<F2::NetworkTrafficEvent>& traffic() const { return m_traffic; }

    bool hasName() const { return !m_name.empty(); }
    bool hasRequestId() const { return !m_requestId.empty(); }
    bool hasText() const { return !m_msg.empty(); }
    bool isSuccess() const;

    void setTraffic(std::shared_ptr<F2::NetworkTrafficEvent> event) { m_traffic = std::move(event); }

    std::string toLogString() const;

    WSMessage(const WSMessage&) = default;
    WSMessage& operator=(const WSMessage&) = default;
    WSMessage(WSMessage&& other) noexcept;
    WSMessage& operator=(WSMessage&& other) noexcept;

private:
    friend class WSMessageReader;

    std::string m_name;
    std::string m_msName;
    std::string m_requestId;
    std::string m_msg;
    std::unordered_map<std::string, std::string> m_params;
    int32_t m_status = kNotRead;
    std::shared_ptr<F2::NetworkTrafficEvent> m_traffic;
};
