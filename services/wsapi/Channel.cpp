#include "services/wsapi/Channel.h"

#include "engine/base/Logger.h"
#include "engine/base/ProcessValues.h"
#include "engine/base/VozClock.h"
#include "engine/core/AppCoreCommon.h"
#include "engine/io/TrafficRecorder.h"
#include "engine/net/http/CookieJar.h"
#include "engine/net/http/IRequestManager.h"
#include "services/wsapi/ListenerRecordPool.h"
#include "services/wsapi/TrafficLogFilter.h"
#include "services/wsapi/WSAPIError.h"
#include "services/wsapi/WSAPIResponse.h"
#include "services/wsapi/WSAPIService.h"
#include "services/wsapi/WSAPISubscription.h"

#include <rapidjson/document.h>

namespace F2::services::wsapi {

namespace {

const char* stateName(WebSocket::ReadyState state) {
    switch (state) {
    case WebSocket::Connecting:
        return "Connecting";
    case WebSocket::Open:
        return "Open";
    case WebSocket::Closing:
        return "Closing";
    case WebSocket::Closed:
        return "Closed";
    }
    return "Unknown";
}

struct Acknowledgement {
    bool success = true;
    std::string reason;
};

// "success" of a "result": absent or not a scalar counts as true, a string only as "true", a number when it
// is not zero.
Acknowledgement readAcknowledgement(const std::string& text) {
    Acknowledgement result;
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError() || !document.IsObject())
        return result;
    const auto success = document.FindMember("success");
    if (success != document.MemberEnd()) {
        const rapidjson::Value& value = success->value;
        if (value.IsBool())
            result.success = value.GetBool();
        else if (value.IsString())
            result.success = std::string_view(value.GetString(), value.GetStringLength()) == "true";
        else if (value.IsNumber())
            result.success = value.GetDouble() != 0.0;
    }
    const auto reason = document.FindMember("reason");
    if (reason != document.MemberEnd() && reason->value.IsString())
        result.reason.assign(reason->value.GetString(), reason->value.GetStringLength());
    return result;
}

} // namespace

Channel::Channel(WSAPIService& service, std::string name, ListenerRecordPool& pool)
    : m_service(service)
    , m_name(std::move(name))
    , m_pool(pool)
    , m_socket(std::make_unique<WebSocket>()) {}

Channel::~Channel() {
    shutDown();
}

void Channel::attach() {
    m_socket->setReadyStateCallback([this](WebSocket::ReadyState state) { onSocketState(state); });
    m_socket->setMessageCallback(
        [this](const char* data, std::uint32_t size, bool binary) { onFrame(data, size, binary); });
    const std::string proxy = proxySetting();
    if (!proxy.empty())
        m_socket->setProxy(proxy);
    m_socket->setStatsEnabled(m_name == "default");
}

void Channel::shutDown() {
    if (!m_socket)
        return;
    m_socket->setReadyStateCallback({});
    m_socket->setMessageCallback({});
    {
        // A callback that copied itself before the reset waits here for the one running, then sees this.
        std::lock_guard lock(m_frameMutex);
        m_shutDown = true;
    }
    getLogger().trace("Disconnecting channel '{}'", m_name);
    m_socket->close();
    m_socket.reset();
    std::vector<ListenerRecord*> records;
    {
        std::lock_guard lock(m_dispatchLock);
        for (auto& [answerName, first] : m_answerListeners) {
            for (ListenerRecord* record = first; record; record = record->next)
                records.push_back(record);
        }
        m_answerListeners.clear();
    }
    {
        std::lock_guard lock(m_deferralMutex);
        for (auto& [answerName, record] : m_deferred)
            records.push_back(record);
        m_deferred.clear();
    }
    for (ListenerRecord* record : records)
        m_pool.give(record);
}

WebSocket::ReadyState Channel::readyState() const {
    return m_socket ? m_socket->readyState() : WebSocket::Closed;
}

std::int32_t Channel::lastError() const {
    return m_socket ? m_socket->errorCode() : WebSocket::NoError;
}

core::http::Uri Channel::address() const {
    std::lock_guard lock(m_stateMutex);
    return m_address;
}

std::string Channel::host() const {
    return address().host();
}

bool Channel::connect(const core::http::Uri& address) {
    getLogger().trace("Connecting channel '{}' to {}", m_name, address.toString());
    if (!m_socket)
        return false;
    m_socket->setProxy(proxySetting());
    {
        std::lock_guard lock(m_stateMutex);
        const WebSocket::ReadyState state = m_socket->readyState();
        if (state == WebSocket::Connecting || state == WebSocket::Open)
            return false;
        if (state == WebSocket::Closing)
            m_reconnectPending = true;
        if (core::http::IRequestManager* http = AppContext::requestManager())
            m_socket->setCookieJar(&http->cookieJar());
        m_address = address;
        if (m_reconnectPending)
            return true;
    }
    // Outside the lock: opening may wait for the network thread of the last connection, whose Closed
    // report takes it.
    return m_socket->open(address.toString());
}

bool Channel::reconnect(const core::http::Uri& address) {
    getLogger().trace("Reconnecting channel '{}'", m_name);
    if (!m_socket)
        return false;
    core::http::Uri target;
    bool open = false;
    {
        std::lock_guard lock(m_stateMutex);
        if (!address.empty()) {
            m_address = address;
            getLogger().trace("Reconnecting url '{}'", address.toString());
        }
        target = m_address;
        const WebSocket::ReadyState state = m_socket->readyState();
        open = state != WebSocket::Closing && state != WebSocket::Closed;
        if (open)
            m_reconnectPending = true;
    }
    if (open) {
        getLogger().trace("Disconnecting channel '{}'", m_name);
        // Outside the lock: the close reports Closing on this thread, under the frame mutex.
        if (m_socket->close())
            return true;
        // It closed meanwhile; its Closed report may have come before the flag.
        std::lock_guard lock(m_stateMutex);
        m_reconnectPending = false;
    }
    return connect(target);
}

bool Channel::close() {
    return m_socket && m_socket->close();
}

std::shared_ptr<const TrafficLogFilter> Channel::trafficLogFilter() const {
    std::lock_guard lock(m_filterMutex);
    return m_filter;
}

void Channel::setTrafficLogFilter(std::shared_ptr<const TrafficLogFilter> filter) {
    std::lock_guard lock(m_filterMutex);
    m_filter = std::move(filter);
}

void Channel::recordSent(const char* text, std::size_t length, const std::string& name) {
    const std::int64_t now = vizevod::toMilliseconds(vizevod::VozClock::localNow());
    TrafficRecord record;
    record.setRequest(std::make_shared<NetworkTrafficEvent>("websocket", 0, host(), name, now, now,
                                                            static_cast<std::uint32_t>(length), 0));
    record.setSucceeded(true);
    record.finish();
}

bool Channel::sendText(const char* text, std::size_t length) {
    if (!m_socket || !text)
        return false;
    if (length == 0)
        length = std::char_traits<char>::length(text);
    if (trafficRecorderActive()) {
        rapidjson::Document frame;
        frame.Parse(text, length);
        std::string name;
        if (!frame.HasParseError() && frame.IsObject()) {
            if (frame.HasMember("name") && frame["name"].IsString())
                name = frame["name"].GetString();
            if (frame.HasMember("msg") && frame["msg"].IsObject()) {
                const rapidjson::Value& msg = frame["msg"];
                if (msg.HasMember("name") && msg["name"].IsString())
                    name = msg["name"].GetString();
                if (msg.HasMember("version") && msg["version"].IsString() && msg["version"].GetStringLength())
                    name += std::string(" ") + msg["version"].GetString();
            }
        }
        recordSent(text, length, name);
    }
    if (const auto filter = trafficLogFilter())
        filter->logOutgoing(std::string_view(text, length));
    return m_socket->sendText(text, static_cast<std::uint32_t>(length));
}

bool Channel::sendTextRecorded(const char* text, std::size_t length, const std::string& name) {
    if (length == 0 && text)
        length = std::char_traits<char>::length(text);
    const bool sent = sendText(text, length);
    if (sent && trafficRecorderActive())
        recordSent(text, length, name);
    return sent;
}

bool Channel::sendBinary(const std::uint8_t* bytes, std::size_t count) {
    if (!m_socket)
        return false;
    if (trafficRecorderActive())
        recordSent(reinterpret_cast<const char*>(bytes), count, "binary");
    return m_socket->sendBinary(bytes, static_cast<std::uint32_t>(count));
}

void Channel::appendListener(const std::string& answerName, ListenerRecord* record) {
    ListenerRecord*& first = m_answerListeners[answerName];
    if (!first) {
        first = record;
        return;
    }
    ListenerRecord* last = first;
    while (last->next)
        last = last->next;
    last->next = record;
    record->previous = last;
}

void Channel::bindResponseListener(const std::string& answerName,
                                   const std::shared_ptr<WSAPIResponse>& request,
                                   const std::string& requestId) {
    ListenerRecord* record = m_pool.take(request, requestId);
    std::unique_lock dispatch(m_dispatchLock, std::try_to_lock);
    if (dispatch.owns_lock()) {
        appendListener(answerName, record);
        return;
    }
    // A delivery runs (perhaps this very one, inside a listener): it takes the binding before it ends.
    std::lock_guard lock(m_deferralMutex);
    m_deferred.emplace_back(answerName, record);
}

void Channel::expectRequestAck(const std::string& requestId, const std::shared_ptr<WSAPIResponse>& request) {
    std::lock_guard lock(m_requestAckMutex);
    m_requestAcks[requestId] = request;
}

void Channel::expectSubscriptionAck(const std::string& requestId,
                                    const std::shared_ptr<WSAPISubscription>& record) {
    std::lock_guard lock(m_subscriptionAckMutex);
    m_subscriptionAcks[requestId] = record;
}

IWSAPIService::EventSignal* Channel::eventSignal(const std::string& messageName) {
    std::lock_guard lock(m_signalMutex);
    auto& signal = m_signals[messageName];
    if (!signal)
        signal = std::make_unique<IWSAPIService::EventSignal>();
    return signal.get();
}

int Channel::addFrameObserver(IWSAPIService::FrameObserver observer) {
    std::lock_guard lock(m_observerMutex);
    if (!m_observers)
        m_observers = std::make_unique<FrameObserverList>();
    const int id = m_nextObserverId++;
    m_observers->add(id, std::move(observer));
    return id;
}

void Channel::removeFrameObserver(int id) {
    std::lock_guard lock(m_observerMutex);
    if (m_observers)
        m_observers->remove(id);
}

std::size_t Channel::listenerCountForTesting(const std::string& answerName) {
    std::lock_guard lock(m_dispatchLock);
    std::size_t count = 0;
    const auto found = m_answerListeners.find(answerName);
    for (ListenerRecord* record = found == m_answerListeners.end() ? nullptr : found->second; record;
         record = record->next)
        ++count;
    return count;
}

void Channel::recordReceived(Message& message, std::size_t wireSize) {
    const std::int64_t now = vizevod::toMilliseconds(vizevod::VozClock::localNow());
    message.setTraffic(std::make_shared<NetworkTrafficEvent>("websocket", 1, host(),
                                                             message.name() + " " + message.requestId(), now,
                                                             now, 0, static_cast<std::uint32_t>(wireSize)));
}

void Channel::onFrame(const char* data, std::size_t size, bool binary) {
    std::lock_guard frameLock(m_frameMutex);
    if (m_shutDown)
        return;
    if (!data) {
        getLogger().error("Got WS message with null data on channel '{}'", m_name);
        return;
    }
    Message message;
    if (!binary) {
        if (m_framing.load() == SockJS) {
            if (size >= 3 && data[0] == 'a')
                message = Message::fromSockJSFrame(data, size);
        } else if (size > 0) {
            message = Message::fromText(data, size);
        }
        if (const auto filter = trafficLogFilter())
            filter->logIncomingText(std::string_view(data, size));
    }
    if (message.status() != Message::kNotRead && trafficRecorderActive())
        recordReceived(message, m_socket ? m_socket->lastPayloadSize() : size);
    if (message.status() == Message::kNotRead) {
        const bool sockJsControl = !binary && m_framing.load() == SockJS && size > 0 &&
                                   (data[0] == 'c' || data[0] == 'h' || data[0] == 'o');
        if (binary)
            getLogger().error("Dropped binary message of size {} on channel '{}'", size, m_name);
        else if (!sockJsControl)
            getLogger().error("Dropped message '{}' on channel '{}'",
                              logExcerpt(std::string_view(data, size)), m_name);
    } else {
        routeMessage(message);
        m_service.countReceived();
    }
    std::lock_guard observerLock(m_observerMutex);
    if (m_observers)
        m_observers->emit(data, size, binary);
}

void Channel::routeMessage(const Message& message) {
    std::lock_guard settings(m_service.m_settingsMutex);
    if (m_service.m_mutedChannel == WSAPIService::kAllChannels || m_service.m_mutedChannel == m_name)
        return;
    const std::string name = message.name();
    if (name == "result") {
        routeAcknowledgement(message);
        return;
    }
    {
        std::lock_guard dispatch(m_dispatchLock);
        const auto found = m_answerListeners.find(name);
        if (found != m_answerListeners.end()) {
            found->second = deliverToListeners(found->second, message);
            if (!found->second)
                m_answerListeners.erase(found);
        }
        std::lock_guard deferral(m_deferralMutex);
        for (auto& [answerName, record] : m_deferred)
            appendListener(answerName, record);
        m_deferred.clear();
    }
    if (const auto filter = trafficLogFilter())
        filter->logIncomingMessage(name, message.requestId(), message.text());
    IWSAPIService::EventSignal* signal = nullptr;
    {
        std::lock_guard lock(m_signalMutex);
        const auto found = m_signals.find(name);
        if (found != m_signals.end())
            signal = found->second.get();
    }
    if (signal)
        signal->emit(message);
    m_service.postReceived(m_name, message);
}

void Channel::routeAcknowledgement(const Message& message) {
    const std::string requestId = message.requestId();
    std::weak_ptr<WSAPIResponse> request;
    bool forRequest = false;
    {
        std::lock_guard lock(m_requestAckMutex);
        const auto found = m_requestAcks.find(requestId);
        if (found != m_requestAcks.end()) {
            request = std::move(found->second);
            m_requestAcks.erase(found);
            forRequest = true;
        }
    }
    if (forRequest) {
        const Acknowledgement ack = readAcknowledgement(message.text());
        if (ack.success)
            return;
        const std::shared_ptr<WSAPIResponse> pending = request.lock();
        if (pending)
            pending->deliver(Message(ack.reason, InvalidCommand));
        getLogger().error("Failed to send command '{}': {}", pending ? pending->spec().name : requestId,
                          ack.reason);
        return;
    }
    std::weak_ptr<WSAPISubscription> subscription;
    {
        std::lock_guard lock(m_subscriptionAckMutex);
        const auto found = m_subscriptionAcks.find(requestId);
        if (found == m_subscriptionAcks.end())
            return;
        subscription = std::move(found->second);
        m_subscriptionAcks.erase(found);
    }
    const Acknowledgement ack = readAcknowledgement(message.text());
    if (!ack.success) {
        const std::shared_ptr<WSAPISubscription> record = subscription.lock();
        getLogger().error("Failed to perform subscription request '{}': {}",
                          record ? record->spec().name : requestId, ack.reason);
    }
    m_service.runOnMainThread([subscription = std::move(subscription), success = ack.success] {
        if (const auto record = subscription.lock())
            record->onAcknowledged(success);
    });
}

ListenerRecord* Channel::deliverToListeners(ListenerRecord* first, const Message& message) {
    const std::string requestId = message.requestId();
    ListenerRecord* record = first;
    while (record) {
        ListenerRecord* next = record->next;
        std::shared_ptr<WSAPIResponse> request = record->request.lock();
        const bool matches = record->requestId.empty() || record->requestId == requestId;
        if (matches && record->state == ListenerRecord::Bound && request) {
            request->deliver(message);
        } else if (matches && record->state == ListenerRecord::Bound) {
            record->request.reset();
            record->state = ListenerRecord::Released;
        }
        if (record->state == ListenerRecord::Released || !request || request->isFinished()) {
            if (record->previous)
                record->previous->next = next;
            else
                first = next;
            if (next)
                next->previous = record->previous;
            m_pool.give(record);
        }
        record = next;
    }
    return first;
}

void Channel::onSocketState(WebSocket::ReadyState state) {
    std::lock_guard frameLock(m_frameMutex);
    if (m_shutDown || !m_socket)
        return;
    getLogger().trace("Channel '{}' state has changed to '{}'", m_name, stateName(state));
    if (const std::int32_t error = m_socket->errorCode())
        getLogger().error("Error {} occured on channel '{}'", error, m_name);
    if (state == WebSocket::Open) {
        m_service.onSocketOpen(m_name);
    } else if (state == WebSocket::Closed) {
        m_service.onSocketClosed(shared_from_this());
        {
            std::lock_guard lock(m_requestAckMutex);
            m_requestAcks.clear();
        }
        {
            std::lock_guard lock(m_subscriptionAckMutex);
            m_subscriptionAcks.clear();
        }
        bool reopen = false;
        {
            std::lock_guard lock(m_stateMutex);
            reopen = std::exchange(m_reconnectPending, false);
        }
        if (reopen) {
            // On the main thread: opening joins this network thread.
            m_service.runOnMainThread([weak = weak_from_this()] {
                if (const auto channel = weak.lock())
                    channel->connect(channel->address());
            });
        }
    }
}

} // namespace F2::services::wsapi
