#include "engine/net/websocket/WebSocket.h"

#include "engine/base/Logger.h"
#include "engine/base/ProcessValues.h"
#include "engine/net/curl/TrafficSnifferLog.h"
#include "engine/net/http/CookieJar.h"
#include "engine/net/http/TrafficMask.h"
#include "engine/net/http/Uri.h"
#include "engine/net/websocket/WebSocketFrame.h"
#include "engine/net/websocket/WebSocketHandshake.h"
#include "engine/platform/SystemInfo.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <curl/curl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace F2 {
namespace {

constexpr std::size_t kReceiveBufferSize = 16384;
constexpr long kConnectTimeoutMs = 30000;
constexpr std::string_view kHeadEnd = "\r\n\r\n";

WebSocket::TrafficStats g_trafficStats;

CURL* curlOf(void* handle) {
    return static_cast<CURL*>(handle);
}

// "ws://" and "wss://" become the http and https addresses the transport knows; anything else stays.
std::string transportUrl(const std::string& url) {
    if (url.rfind("ws://", 0) == 0)
        return "http" + url.substr(2);
    if (url.rfind("wss://", 0) == 0)
        return "https" + url.substr(3);
    return url;
}

// A peer that goes away mid-write must give the write an error, not end the process with SIGPIPE; the
// TLS layer may write to the socket without MSG_NOSIGNAL. Each thread of the client blocks it for itself.
void blockBrokenPipe() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

} // namespace

WebSocket::~WebSocket() {
    getLogger().debug("Destroying socket");
    // The close frame is queued before the stop, so that the sender thread writes it whatever the network
    // thread does once it wakes.
    close();
    m_stop = true;
    {
        std::lock_guard lock(m_transportMutex);
        if (m_wake[0] >= 0 && m_wake[1] >= 0) {
            const char wake = '*';
            [[maybe_unused]] const auto written = ::write(m_wake[1], &wake, 1);
        }
    }
    if (m_networkThread && m_networkThread->joinable()) {
        if (m_networkThread->get_id() == std::this_thread::get_id()) {
            // Destroyed from one of its own callbacks, which is not allowed: the thread cannot join itself.
            getLogger().error("WebSocket destroyed on its own network thread");
            m_networkThread->detach();
        } else {
            try {
                m_networkThread->join();
            } catch (const std::system_error& error) {
                getLogger().error("Thread join: {}", error.what());
            }
        }
    }
}

bool WebSocket::open(const std::string& url) {
    if (m_running || m_state != Closed || url.empty())
        return false;
    if (m_networkThread && m_networkThread->joinable()) {
        try {
            m_networkThread->join();
        } catch (const std::system_error& error) {
            getLogger().error("Thread join: {}", error.what());
        }
    }
    m_networkThread.reset();
    m_error = NoError;
    {
        std::lock_guard lock(m_settingsMutex);
        m_url = url;
    }
    m_redirectsLeft = kMaxRedirects;
    m_reader.reset();
    m_running = true;
    try {
        m_networkThread = std::make_unique<std::thread>(&WebSocket::networkThread, this);
    } catch (const std::system_error& error) {
        // Errors leave the engine as values: the caller sees false, as for any open that cannot start.
        getLogger().error("WebSocket: cannot start the network thread: {}", error.what());
        m_running = false;
        return false;
    }
    return true;
}

bool WebSocket::close() {
    if (!enterClosing(true))
        return false;
    if (m_closeQueuedHook)
        m_closeQueuedHook();
    return true;
}

bool WebSocket::enterClosing(bool queueCloseFrame) {
    {
        std::lock_guard lock(m_closingMutex);
        if (m_state != Open || (queueCloseFrame && !queueClose(0)))
            return false;
        setReadyState(Closing);
        ++m_closingReports;
    }
    reportReadyState(Closing);
    std::lock_guard lock(m_closingMutex);
    --m_closingReports;
    m_closingReported.notify_all();
    return true;
}

bool WebSocket::sendText(const char* text, std::uint32_t length) {
    if (!text)
        return true;
    if (length == 0)
        length = static_cast<std::uint32_t>(std::strlen(text));
    return sendMessage(websocket::Text, reinterpret_cast<const std::uint8_t*>(text), length);
}

bool WebSocket::sendBinary(const std::uint8_t* data, std::uint32_t length) {
    return sendMessage(websocket::Binary, data, length);
}

bool WebSocket::sendMessage(std::uint8_t opcode, const std::uint8_t* data, std::uint32_t length) {
    if (!sendFrame(opcode, data, length))
        return false;
    if (TrafficSnifferLog* sniffer = trafficSnifferEnabled()) {
        std::string url;
        {
            std::lock_guard lock(m_settingsMutex);
            url = m_url;
        }
        sniffer->logFrame("sent", url, std::string_view(reinterpret_cast<const char*>(data), length),
                          opcode == websocket::Binary);
    }
    return true;
}

void WebSocket::setReadyStateCallback(ReadyStateCallback callback) {
    auto shared = std::make_shared<const ReadyStateCallback>(std::move(callback));
    std::lock_guard lock(m_callbackMutex);
    m_readyStateCallback = std::move(shared);
}

void WebSocket::setMessageCallback(MessageCallback callback) {
    auto shared = std::make_shared<const MessageCallback>(std::move(callback));
    std::lock_guard lock(m_callbackMutex);
    m_messageCallback = std::move(shared);
}

void WebSocket::setSentCallback(SentCallback callback) {
    auto shared = std::make_shared<const SentCallback>(std::move(callback));
    std::lock_guard lock(m_callbackMutex);
    m_sentCallback = std::move(shared);
}

std::shared_ptr<const WebSocket::SentCallback> WebSocket::sentCallback() const {
    std::lock_guard lock(m_callbackMutex);
    return m_sentCallback;
}

std::shared_ptr<const WebSocket::MessageCallback> WebSocket::messageCallback() const {
    std::lock_guard lock(m_callbackMutex);
    return m_messageCallback;
}

void WebSocket::setProxy(std::string proxy) {
    std::lock_guard lock(m_settingsMutex);
    m_proxy = std::move(proxy);
}

void WebSocket::setCookieJar(core::http::CookieJar* jar) {
    std::lock_guard lock(m_settingsMutex);
    m_cookieJar = jar;
}

void WebSocket::setMaxMessageSize(std::uint32_t bytes) {
    std::lock_guard lock(m_settingsMutex);
    m_maxMessageSize = bytes;
}

void WebSocket::setWaitLimit(std::chrono::milliseconds limit) {
    std::lock_guard lock(m_settingsMutex);
    m_waitLimit = limit;
}

WebSocket::TrafficStats* WebSocket::trafficStats() {
    return &g_trafficStats;
}

void WebSocket::resetTrafficStats() {
    g_trafficStats.received = 0;
    g_trafficStats.sent = 0;
}

void WebSocket::setReadyState(ReadyState state) {
    m_state = state;
}

void WebSocket::reportReadyState(ReadyState state) {
    std::shared_ptr<const ReadyStateCallback> callback;
    {
        std::lock_guard lock(m_callbackMutex);
        callback = m_readyStateCallback;
    }
    if (callback && *callback)
        (*callback)(state);
}

void WebSocket::countReceived(std::size_t bytes) {
    if (m_statsEnabled)
        g_trafficStats.received.fetch_add(static_cast<std::int32_t>(bytes));
}

void WebSocket::failWith(ErrorCode code) {
    m_error = code;
}

// --- The network thread -------------------------------------------------------------------------------

void WebSocket::networkThread() {
    blockBrokenPipe();
    bool created = false;
    {
        std::lock_guard lock(m_transportMutex);
        m_curl = curl_easy_init();
        created = m_curl != nullptr;
    }
    if (created) {
        setReadyState(Connecting);
        reportReadyState(Connecting);
        {
            std::lock_guard lock(m_settingsMutex);
            m_connectionWaitLimit = m_waitLimit;
        }
        openWakePair();
        bool first = true;
        do {
            m_redirectPending = false;
            std::string url;
            {
                std::lock_guard lock(m_settingsMutex);
                url = m_url;
            }
            m_reader.reset();
            // A connect-only connection stays with its handle until the handle goes, so a redirect gets a
            // new one.
            if (!std::exchange(first, false) && !renewTransport())
                break;
            if (connectTransport(url) && sendHandshake(url))
                readLoop(url);
            --m_redirectsLeft;
        } while (m_redirectPending && m_redirectsLeft >= 0 && !m_stop);

        // The sender thread goes first: it may still write an answer to a close, and it waits on the wake
        // socket too.
        stopSender();
        closeWakePair();
        {
            std::lock_guard lock(m_sendMutex);
            m_deflater.end();
        }
        m_reader.endStreams();
        std::lock_guard lock(m_transportMutex);
        curl_easy_cleanup(curlOf(m_curl));
        m_curl = nullptr;
        m_socket = -1;
        m_stop = false;
    }
    if (m_statsEnabled)
        g_trafficStats.disconnects.fetch_add(1);
    {
        // A Closing that another thread has begun to report goes out first: Closed is the last word.
        std::unique_lock lock(m_closingMutex);
        m_closingReported.wait(lock, [this] { return m_closingReports == 0; });
        m_running = false;
        setReadyState(Closed);
    }
    reportReadyState(Closed);
    if (m_error != NoError)
        getLogger().error("WebSocket closing error code: {}", m_error.load());
}

void WebSocket::openWakePair() {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        // The waits then watch the transport alone and end at their time limit.
        getLogger().warn("WebSocket: no wake sockets: {}", std::strerror(errno));
        return;
    }
    std::lock_guard lock(m_transportMutex);
    m_wake[0] = pair[0];
    m_wake[1] = pair[1];
}

void WebSocket::closeWakePair() {
    std::lock_guard lock(m_transportMutex);
    for (int& socket : m_wake) {
        if (socket >= 0)
            ::close(socket);
        socket = -1;
    }
}

bool WebSocket::renewTransport() {
    std::lock_guard lock(m_transportMutex);
    curl_easy_cleanup(curlOf(m_curl));
    m_socket = -1;
    m_curl = curl_easy_init();
    return m_curl != nullptr;
}

bool WebSocket::connectTransport(const std::string& url) {
    std::string proxy;
    {
        std::lock_guard lock(m_settingsMutex);
        proxy = m_proxy;
    }
    const std::string address = transportUrl(url);
    const std::string userAgent = applicationUserAgent();
    const std::string caFile = caFilePath();
    CURL* curl = curlOf(m_curl);
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    if (!proxy.empty()) {
        curl_easy_setopt(curl, CURLOPT_PROXY, proxy.c_str());
        curl_easy_setopt(curl, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
        curl_easy_setopt(curl, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NO_REVOKE));
        // The stream is ours after the connect, so a plain address is tunnelled through the proxy too.
        curl_easy_setopt(curl, CURLOPT_HTTPPROXYTUNNEL, 1L);
    }
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // The authorities the start-up names replace the system's; the checks stay on in every case.
    if (!caFile.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECT_ONLY, 1L);
    // Each attempt (a redirect too) gets a connection of its own: an answered one may hold unread bytes.
    curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, userAgent.c_str());

    const CURLcode result = curl_easy_perform(curl);
    if (result != CURLE_OK) {
        getLogger().warn("WebSocket: cannot connect to '{}': {}", core::http::maskUri(core::http::Uri(url)),
                         curl_easy_strerror(result));
        failWith(ConnectFailed);
        return false;
    }
    curl_socket_t socket = CURL_SOCKET_BAD;
    curl_easy_getinfo(curl, CURLINFO_ACTIVESOCKET, &socket);
    std::lock_guard lock(m_transportMutex);
    m_socket = socket == CURL_SOCKET_BAD ? -1 : static_cast<int>(socket);
    return true;
}

bool WebSocket::sendHandshake(const std::string& url) {
    const core::http::Uri uri(url);
    std::string cookies;
    {
        std::lock_guard lock(m_settingsMutex);
        if (m_cookieJar)
            cookies = m_cookieJar->cookieHeaderValue(uri);
    }
    m_handshakeKey = websocket::WebSocketHandshake::makeKey();
    const std::string request =
        websocket::WebSocketHandshake::request(uri, m_handshakeKey, cookies, applicationUserAgent());
    if (m_handshakeKey.empty() ||
        !writeAll(reinterpret_cast<const std::uint8_t*>(request.data()), request.size())) {
        failWith(ConnectFailed);
        return false;
    }
    return true;
}

bool WebSocket::readHead(std::vector<std::uint8_t>& buffer, std::size_t& headEnd, std::size_t& received) {
    received = 0;
    while (received < buffer.size()) {
        const std::size_t got = receiveSome(buffer.data() + received, buffer.size() - received);
        if (got == 0)
            return false;
        const std::size_t searchFrom = received >= 3 ? received - 3 : 0;
        received += got;
        const std::string_view seen(reinterpret_cast<const char*>(buffer.data()), received);
        const auto end = seen.find(kHeadEnd, searchFrom);
        if (end != std::string_view::npos) {
            headEnd = end + kHeadEnd.size();
            return true;
        }
    }
    getLogger().warn("WebSocket: the handshake answer does not end within {} bytes", buffer.size());
    return false;
}

void WebSocket::readLoop(const std::string& url) {
    std::vector<std::uint8_t> buffer(kReceiveBufferSize);
    std::size_t headEnd = 0;
    std::size_t received = 0;
    if (!readHead(buffer, headEnd, received)) {
        // A head cut short fails the handshake; silence before any byte ends the connection as it is.
        if (received > 0)
            failWith(HandshakeFailed);
        return;
    }
    const std::string_view head(reinterpret_cast<const char*>(buffer.data()), headEnd);
    const auto answer = websocket::WebSocketHandshake::check(head, m_handshakeKey, url);
    if (answer.outcome != websocket::WebSocketHandshake::Answer::Accepted) {
        failWith(HandshakeFailed);
        if (answer.outcome == websocket::WebSocketHandshake::Answer::Redirect) {
            std::lock_guard lock(m_settingsMutex);
            m_url = answer.location;
            m_redirectPending = true;
        } else {
            getLogger().warn("WebSocket: handshake refused: {}", answer.reason);
        }
        return;
    }

    std::uint32_t maxMessageSize;
    {
        std::lock_guard lock(m_settingsMutex);
        maxMessageSize = m_maxMessageSize;
    }
    m_reader.start(answer.deflate, maxMessageSize);
    {
        std::lock_guard lock(m_sendMutex);
        m_deflate = answer.deflate;
        m_accepting = true;
        m_closeSent = false;
    }
    setReadyState(Open);
    if (m_statsEnabled)
        g_trafficStats.connects.fetch_add(1);
    reportReadyState(Open);

    // Bytes that came with the end of the head are the first of the frame stream.
    std::vector<std::uint8_t> early(buffer.begin() + static_cast<std::ptrdiff_t>(headEnd),
                                    buffer.begin() + static_cast<std::ptrdiff_t>(received));
    std::size_t earlyTaken = 0;
    for (;;) {
        const std::uint32_t needed = m_reader.bytesNeeded();
        if (buffer.size() < needed)
            buffer.resize(needed);
        const std::size_t fromEarly = std::min<std::size_t>(needed, early.size() - earlyTaken);
        if (fromEarly > 0) {
            std::memcpy(buffer.data(), early.data() + earlyTaken, fromEarly);
            earlyTaken += fromEarly;
        }
        if (!receiveExactly(buffer.data() + fromEarly, needed - fromEarly))
            break;
        if (!readFrameStep(buffer.data(), needed))
            break;
    }
    // From here on nothing new is queued: the thread tears the connection down.
    std::lock_guard lock(m_sendMutex);
    m_accepting = false;
}

bool WebSocket::readFrameStep(const std::uint8_t* data, std::uint32_t count) {
    using Event = websocket::WebSocketFrameReader::Event;
    switch (m_reader.consume(data, count)) {
    case Event::None:
    case Event::Pong:
        return true;
    case Event::Message: {
        const auto& message = m_reader.message();
        m_lastPayloadSize = message.wireSize;
        if (TrafficSnifferLog* sniffer = trafficSnifferEnabled()) {
            std::lock_guard lock(m_settingsMutex);
            sniffer->logFrame("received", m_url, std::string_view(message.data, message.size),
                              message.binary);
        }
        if (const auto callback = messageCallback(); callback && *callback)
            (*callback)(message.data, message.size, message.binary);
        return true;
    }
    case Event::Ping:
        sendFrame(websocket::Pong, m_reader.controlPayload(), m_reader.controlSize());
        return true;
    case Event::Close: {
        enterClosing(false);
        failWith(NoError);
        // The answer carries the status code the server gave, as the closing handshake asks.
        const std::uint8_t* payload = m_reader.controlPayload();
        queueClose(m_reader.controlSize() >= 2 ? static_cast<std::uint16_t>(payload[0] << 8 | payload[1])
                                               : 0);
        return false;
    }
    case Event::ProtocolError:
        getLogger().warn("WebSocket protocol error: {}", m_reader.failure());
        failWith(ProtocolError);
        queueClose(m_reader.closeCode());
        return false;
    case Event::InternalError:
        failWith(InternalError);
        return false;
    }
    return false;
}

std::size_t WebSocket::receiveSome(std::uint8_t* out, std::size_t count) {
    for (;;) {
        if (m_stop)
            return 0;
        std::size_t got = 0;
        CURLcode result;
        {
            std::lock_guard lock(m_transportMutex);
            if (!m_curl)
                return 0;
            result = curl_easy_recv(curlOf(m_curl), out, count, &got);
        }
        if (result == CURLE_AGAIN) {
            const Wait wait = waitForSocket(false);
            if (wait == Wait::TimedOut)
                getLogger().info("WebSocket: nothing received for {} ms; closing",
                                 m_connectionWaitLimit.count());
            if (wait != Wait::Ready)
                return 0;
            continue;
        }
        if (result != CURLE_OK || got == 0)
            return 0;
        countReceived(got);
        return got;
    }
}

bool WebSocket::receiveExactly(std::uint8_t* out, std::size_t count) {
    while (count > 0) {
        const std::size_t got = receiveSome(out, count);
        if (got == 0)
            return false;
        out += got;
        count -= got;
    }
    return true;
}

WebSocket::Wait WebSocket::waitForSocket(bool writable) {
    pollfd fds[2];
    nfds_t count = 0;
    {
        std::lock_guard lock(m_transportMutex);
        if (m_socket < 0)
            return Wait::Failed;
        fds[count++] = pollfd{m_socket, static_cast<short>(writable ? POLLOUT : POLLIN), 0};
        if (m_wake[0] >= 0)
            fds[count++] = pollfd{m_wake[0], POLLIN, 0};
    }
    for (;;) {
        const int ready = ::poll(fds, count, static_cast<int>(m_connectionWaitLimit.count()));
        if (ready > 0)
            return Wait::Ready;
        if (ready == 0)
            return Wait::TimedOut;
        if (errno != EINTR)
            return Wait::Failed;
    }
}

bool WebSocket::writeAll(const std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    bool ok = true;
    while (done < size) {
        std::size_t written = 0;
        CURLcode result;
        {
            std::lock_guard lock(m_transportMutex);
            if (!m_curl) {
                ok = false;
                break;
            }
            result = curl_easy_send(curlOf(m_curl), data + done, size - done, &written);
        }
        done += written;
        if (result == CURLE_AGAIN) {
            if (done < size && (m_stop || waitForSocket(true) != Wait::Ready)) {
                ok = false;
                break;
            }
            continue;
        }
        if (result != CURLE_OK || (done < size && m_stop)) {
            ok = false;
            break;
        }
    }
    if (!ok) {
        // A write that fails once the connection has ended (the answer to a close, frames still queued)
        // does not replace the reason it ended with.
        bool live;
        {
            std::lock_guard lock(m_sendMutex);
            live = m_accepting;
        }
        std::int32_t expected = NoError;
        if (live)
            m_error.compare_exchange_strong(expected, SendFailed);
        return false;
    }
    if (m_statsEnabled)
        g_trafficStats.sent.fetch_add(static_cast<std::int32_t>(size));
    return true;
}

// --- Sending ------------------------------------------------------------------------------------------

bool WebSocket::sendFrame(std::uint8_t opcode, const std::uint8_t* data, std::uint32_t length) {
    const bool isMessage = opcode == websocket::Text || opcode == websocket::Binary;
    std::shared_ptr<const SentCallback> sent;
    if (isMessage)
        sent = sentCallback();
    if (m_state != Open)
        return false;
    if (isMessage && (!data || length == 0))
        return false;
    if (!data)
        length = 0;

    std::lock_guard lock(m_sendMutex);
    if (!m_accepting || (opcode == websocket::Close && m_closeSent))
        return false;
    const std::uint8_t* payload = data;
    std::uint32_t size = length;
    bool compressed = false;
    if (isMessage && m_deflate.accepted) {
        if (!m_deflater.compress(data, length, m_deflate.clientWindowBits,
                                 m_deflate.clientNoContextTakeover)) {
            getLogger().error("WebSocket: cannot compress a message of {} bytes", length);
            failWith(InternalError);
            return false;
        }
        payload = m_deflater.data();
        size = m_deflater.size();
        compressed = true;
    }
    std::array<std::uint8_t, 4> key{};
    if (!platform::SystemInfo::fillRandom(key.data(), key.size())) {
        getLogger().error("WebSocket: no random bytes for a masking key: {}", std::strerror(errno));
        return false;
    }
    if (!pushFrame(websocket::encodeFrame(opcode, compressed, payload, size, key),
                   sent && *sent ? *sent : SentCallback()))
        return false;
    if (opcode == websocket::Close)
        m_closeSent = true;
    return true;
}

bool WebSocket::queueClose(std::uint16_t code) {
    std::lock_guard lock(m_sendMutex);
    if (!m_accepting || m_closeSent)
        return false;
    std::array<std::uint8_t, 4> key{};
    if (!platform::SystemInfo::fillRandom(key.data(), key.size())) {
        getLogger().error("WebSocket: no random bytes for a masking key: {}", std::strerror(errno));
        return false;
    }
    const std::uint8_t payload[2] = {static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code)};
    m_closeSent = pushFrame(websocket::encodeFrame(websocket::Close, false, payload, code != 0 ? 2 : 0, key),
                            SentCallback());
    return m_closeSent;
}

bool WebSocket::pushFrame(std::vector<std::uint8_t> frame, SentCallback sent) {
    if (!m_senderThread) {
        try {
            m_senderThread = std::make_unique<std::thread>(&WebSocket::senderThread, this);
        } catch (const std::system_error& error) {
            getLogger().error("WebSocket: cannot start the sender thread: {}", error.what());
            return false;
        }
    }
    m_sendQueue.push(SendDataType{std::move(sent), std::move(frame)});
    return true;
}

void WebSocket::senderThread() {
    blockBrokenPipe();
    for (;;) {
        SendDataType item = m_sendQueue.waitPop();
        if (!item.frame)
            return;
        const std::vector<std::uint8_t>& frame = *item.frame;
        if (!writeAll(frame.data(), frame.size())) {
            m_sendQueue.clear();
            return;
        }
        if (item.sent)
            item.sent(frame.data(), static_cast<std::uint32_t>(frame.size()));
    }
}

void WebSocket::stopSender() {
    std::unique_ptr<std::thread> sender;
    {
        std::lock_guard lock(m_sendMutex);
        m_accepting = false;
        sender = std::move(m_senderThread);
    }
    if (sender) {
        m_sendQueue.push(SendDataType{});
        if (sender->joinable()) {
            try {
                sender->join();
            } catch (const std::system_error&) {
            }
        }
    }
    m_sendQueue.clear();
}

} // namespace F2
