#pragma once

#include "engine/net/websocket/MessageInflater.h"
#include "engine/net/websocket/PerMessageDeflate.h"

#include <cstdint>
#include <string>
#include <vector>

namespace F2::websocket {

// Cuts the server's byte stream into frames and frames into messages: it asks for exactly the bytes of
// the next frame part, checks each frame against the protocol's rules, puts fragments together, inflates
// compressed messages and checks that text is UTF-8. What it finds is told by consume()'s result; the
// client acts on it (delivers, answers pings and closes, fails the connection).
class WebSocketFrameReader {
public:
    enum State : std::int32_t { Idle = 0, Header = 1, ExtendedLength = 2, Payload = 3 };
    enum class Event {
        None,    // a frame part was taken; ask bytesNeeded() again
        Message, // a whole message: message()
        Ping,    // control frames: controlPayload()
        Pong,
        Close,
        ProtocolError, // the connection must fail: closeCode() and failure()
        InternalError, // the reader was not started
    };
    struct Message {
        const char* data = nullptr;
        std::uint32_t size = 0;
        bool binary = false;
        // The payload length as received (before inflation), all fragments together.
        std::uint32_t wireSize = 0;
    };

    static constexpr std::uint32_t kDefaultMaxMessageSize = 16u * 1024 * 1024;

    WebSocketFrameReader() = default;
    WebSocketFrameReader(const WebSocketFrameReader&) = delete;
    WebSocketFrameReader& operator=(const WebSocketFrameReader&) = delete;

    // Back to idle (needing nothing), without a message in progress.
    void reset();
    // Reads frame headers from now on, with what the handshake agreed. `maxMessageSize` bounds a frame,
    // a message put together from fragments and an inflated message alike.
    void start(const PerMessageDeflate& deflate, std::uint32_t maxMessageSize = kDefaultMaxMessageSize);
    State state() const { return m_state; }
    std::uint32_t bytesNeeded() const { return m_bytesNeeded; }

    // Takes exactly bytesNeeded() bytes. What an event points to stays valid until the next call (a
    // message that needed no copy points into `data`).
    Event consume(const std::uint8_t* data, std::uint32_t count);
    const Message& message() const { return m_message; }
    const std::uint8_t* controlPayload() const { return m_control; }
    std::uint32_t controlSize() const { return m_controlSize; }
    std::uint16_t closeCode() const { return m_closeCode; }
    const char* failure() const { return m_failure; }

    // Frees the inflate stream (the end of a connection).
    void endStreams() { m_inflater.end(); }

private:
    Event fail(std::uint16_t closeCode, const char* reason);
    Event checkHeader();
    Event lengthKnown(std::uint64_t length);
    Event processFrame(const std::uint8_t* payload, std::uint32_t size);
    Event deliver(const std::uint8_t* payload, std::uint32_t size, std::uint32_t wireSize);
    void expectHeader();

    State m_state = Idle;
    std::uint8_t m_firstByte = 0;
    std::uint8_t m_shortLength = 0;
    std::uint32_t m_frameLength = 0;
    std::uint32_t m_bytesNeeded = 0;
    std::uint8_t m_messageOpcode = 0;
    bool m_messageCompressed = false;
    std::uint32_t m_messageLength = 0;
    std::vector<std::uint8_t> m_messageBuffer;
    MessageInflater m_inflater;
    PerMessageDeflate m_deflate;
    std::uint32_t m_maxMessageSize = kDefaultMaxMessageSize;

    Message m_message;
    const std::uint8_t* m_control = nullptr;
    std::uint32_t m_controlSize = 0;
    std::uint16_t m_closeCode = 0;
    const char* m_failure = "";
};

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool isValidUtf8(const char* text, std::size_t size);

} // namespace F2::websocket
