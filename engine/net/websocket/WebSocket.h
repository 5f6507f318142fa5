#pragma once

#include "engine/base/ThreadSafeQueue.h"
#include "engine/net/websocket/MessageDeflater.h"
#include "engine/net/websocket/PerMessageDeflate.h"
#include "engine/net/websocket/WebSocketFrameReader.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace F2 {

namespace core::http {
class CookieJar;
}

// The client side of one WebSocket connection (RFC 6455 with permessage-deflate) over libcurl's
// connect-only transport, TLS verified against the process's authorities (caFilePath()).
//
// Threads: the owner's thread calls every public function. Each connection has a network thread, which
// connects, makes the handshake, reads frames and runs the ready-state and message callbacks, and a sender
// thread, which writes queued frames and runs the sent callback. Sends never block on the network.
// Neither open() nor the destructor may be called from one of the callbacks.
class WebSocket {
public:
    enum ReadyState : std::int32_t { Connecting = 0, Open = 1, Closing = 2, Closed = 3 };
    enum ErrorCode : std::int32_t {
        NoError = 0,
        ConnectFailed = 1,
        HandshakeFailed = 2,
        SendFailed = 3,
        ProtocolError = 4,
        InternalError = 5,
    };

    using SentCallback = std::function<void(const std::uint8_t*, std::uint32_t)>;
    using ReadyStateCallback = std::function<void(ReadyState)>;
    using MessageCallback = std::function<void(const char*, std::uint32_t, bool)>;

    // One queued frame; an item without a frame stops the sender thread.
    struct SendDataType {
        SentCallback sent;
        std::optional<std::vector<std::uint8_t>> frame;
    };

    // Process-wide counters of the clients whose statistics are enabled.
    struct TrafficStats {
        std::atomic<std::int32_t> received{0};
        std::atomic<std::int32_t> sent{0};
        std::atomic<std::int32_t> disconnects{0};
        std::atomic<std::int32_t> connects{0};
    };

    static constexpr int kMaxRedirects = 10;
    static constexpr std::chrono::milliseconds kDefaultWaitLimit{60000};
    static constexpr std::uint32_t kDefaultMaxMessageSize =
        websocket::WebSocketFrameReader::kDefaultMaxMessageSize;

    WebSocket() = default;
    // Logs "Destroying socket", closes as close() does when open, interrupts the threads' waits, and waits
    // for the network thread, which stops the sender thread.
    virtual ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    // Starts connecting on a new network thread and returns at once; false, doing nothing, while an earlier
    // connection still runs or for an empty URL. Every state change is reported to the ready-state
    // callback, Closed always last.
    bool open(const std::string& url);
    // Queues a close frame and reports Closing (on this thread); false unless Open. The network thread's
    // Closed comes after that report, however soon the connection ends.
    bool close();
    // A null text sends nothing and succeeds; a length of 0 takes the zero-terminated length. False for an
    // empty message or unless Open.
    bool sendText(const char* text, std::uint32_t length);
    bool sendBinary(const std::uint8_t* data, std::uint32_t length);

    ReadyState readyState() const { return m_state.load(); }
    // Why the last connection ended (or the last write failed).
    std::int32_t errorCode() const { return m_error.load(); }
    // The wire size (before inflation) of the last message received.
    std::uint32_t lastPayloadSize() const { return m_lastPayloadSize.load(); }

    void setReadyStateCallback(ReadyStateCallback callback);
    // Runs on the network thread for each whole message; the bytes are valid during the call only.
    void setMessageCallback(MessageCallback callback);
    // Runs on the sender thread after a text or binary frame was written, with the frame.
    void setSentCallback(SentCallback callback);

    // Take effect at the next connection attempt.
    void setProxy(std::string proxy);
    void setCookieJar(core::http::CookieJar* jar);
    // The largest frame, message and inflated message accepted; a larger one fails the connection with
    // ProtocolError. Takes effect at the next connection.
    void setMaxMessageSize(std::uint32_t bytes);
    // How long a read or a write waits for the socket before the connection ends.
    void setWaitLimit(std::chrono::milliseconds limit);
    void setStatsEnabled(bool enabled) { m_statsEnabled = enabled; }

    // Runs in close() and in the destructor once their close frame is queued, before they return.
    void setCloseQueuedHookForTesting(std::function<void()> hook) { m_closeQueuedHook = std::move(hook); }

    static TrafficStats* trafficStats();
    // Clears the byte counters; the connection counters stay.
    static void resetTrafficStats();

private:
    enum class Wait { Ready, TimedOut, Failed };

    void networkThread();
    bool renewTransport();
    bool connectTransport(const std::string& url);
    bool sendHandshake(const std::string& url);
    void readLoop(const std::string& url);
    bool readHead(std::vector<std::uint8_t>& buffer, std::size_t& headEnd, std::size_t& received);
    // Fills exactly `count` bytes; false when the connection ended meanwhile.
    bool receiveExactly(std::uint8_t* out, std::size_t count);
    // Some bytes, at most `count`; 0 when the connection ended.
    std::size_t receiveSome(std::uint8_t* out, std::size_t count);
    bool readFrameStep(const std::uint8_t* data, std::uint32_t count);
    bool writeAll(const std::uint8_t* data, std::size_t size);
    Wait waitForSocket(bool writable);

    bool sendFrame(std::uint8_t opcode, const std::uint8_t* data, std::uint32_t length);
    bool sendMessage(std::uint8_t opcode, const std::uint8_t* data, std::uint32_t length);
    // Queues a close frame with a status code (0: none) unless one went already; false when none was queued.
    bool queueClose(std::uint16_t code);
    // Open becomes Closing, reported on the calling thread; with `queueCloseFrame` only once a close frame
    // is queued. False, doing nothing, unless Open.
    bool enterClosing(bool queueCloseFrame);
    // Under m_sendMutex; false when the sender thread cannot be started.
    bool pushFrame(std::vector<std::uint8_t> frame, SentCallback sent);
    void senderThread();
    void stopSender();

    void openWakePair();
    void closeWakePair();
    void setReadyState(ReadyState state);
    void reportReadyState(ReadyState state);
    void countReceived(std::size_t bytes);
    void failWith(ErrorCode code);

    std::shared_ptr<const SentCallback> sentCallback() const;
    std::shared_ptr<const MessageCallback> messageCallback() const;

    std::function<void()> m_closeQueuedHook;
    std::atomic<std::uint32_t> m_lastPayloadSize{0};
    std::atomic<bool> m_statsEnabled{false};
    std::atomic<ReadyState> m_state{Closed};
    // Guards the moves out of Open against the end of the network thread, which waits until no Closing
    // report is under way before it sets and reports Closed.
    std::mutex m_closingMutex;
    std::condition_variable m_closingReported;
    int m_closingReports = 0;
    std::atomic<std::int32_t> m_error{NoError};
    // Between open() and the end of its network thread.
    std::atomic<bool> m_running{false};

    // Written by the network thread before frames are accepted, read by senders under m_sendMutex.
    websocket::PerMessageDeflate m_deflate;

    mutable std::mutex m_settingsMutex;
    std::string m_url;
    std::string m_proxy;
    core::http::CookieJar* m_cookieJar = nullptr;
    std::uint32_t m_maxMessageSize = kDefaultMaxMessageSize;
    std::chrono::milliseconds m_waitLimit = kDefaultWaitLimit;

    bool m_redirectPending = false;
    int m_redirectsLeft = 0;
    std::string m_handshakeKey;

    mutable std::mutex m_callbackMutex;
    std::shared_ptr<const ReadyStateCallback> m_readyStateCallback;
    std::shared_ptr<const MessageCallback> m_messageCallback;
    std::shared_ptr<const SentCallback> m_sentCallback;

    // Guards the transport handle (every call on it, its creation and destruction) and the wake sockets.
    std::mutex m_transportMutex;
    void* m_curl = nullptr;
    int m_socket = -1;
    // The waits watch m_wake[0]; the destructor writes to m_wake[1].
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_stop{false};
    std::chrono::milliseconds m_connectionWaitLimit = kDefaultWaitLimit;

    std::unique_ptr<std::thread> m_networkThread;
    websocket::WebSocketFrameReader m_reader;

    // Guards what sending shares with the end of a connection: whether frames are still taken, the
    // compressor, the sender thread's start and whether a close frame went out.
    std::mutex m_sendMutex;
    bool m_accepting = false;
    bool m_closeSent = false;
    websocket::MessageDeflater m_deflater;
    std::unique_ptr<std::thread> m_senderThread;
    ThreadSafeQueue<SendDataType> m_sendQueue;
};

} // namespace F2
