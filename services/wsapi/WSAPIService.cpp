#include "services/wsapi/WSAPIService.h"

#include "engine/base/Logger.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/core/AppCoreCommon.h"
#include "engine/core/LocalStorage.h"
#include "engine/net/http/Uri.h"
#include "engine/text/StringUtils.h"
#include "services/registry/IMessageQueueService.h"
#include "services/registry/ServiceRegistry.h"
#include "services/wsapi/Channel.h"
#include "services/wsapi/TrafficLogFilter.h"
#include "services/wsapi/WSAPIError.h"
#include "services/wsapi/WSAPIResponse.h"
#include "services/wsapi/WSAPISubscription.h"
#include "services/wsapi/WireClock.h"

#include <algorithm>
#include <chrono>

namespace F2::services::wsapi {

namespace {

ByteArray frameOf(const Channel& channel, const RequestSpec& spec) {
    return channel.framing() == Channel::SockJS ? spec.buildFramedEnvelope() : spec.buildEnvelope();
}

const char* textOf(const ByteArray& bytes) {
    return reinterpret_cast<const char*>(bytes.data());
}

} // namespace

WSAPIService::WSAPIService() {
    loadDisabledRequests();
}

WSAPIService::~WSAPIService() {
    std::vector<std::shared_ptr<Channel>> channels;
    {
        std::lock_guard lock(m_channelMutex);
        channels.swap(m_channels);
    }
    for (const auto& channel : channels)
        channel->shutDown();
    getLogger().trace("WSAPIService destroyed");
}

const std::vector<ContractId>& WSAPIService::contracts() const {
    static const std::vector<ContractId> ids{contractId<IWSAPIService>()};
    return ids;
}

bool WSAPIService::start(ServiceRegistry& registry) {
    setMutedChannel(kNoChannel);
    m_registry = &registry;
    if (auto* messages = registry.get<IMessageQueueService>()) {
        std::lock_guard lock(m_busMutex);
        m_bus = messages->queue();
    }
    return true;
}

void* WSAPIService::query(ContractId contract) {
    return contract == contractId<IWSAPIService>() ? static_cast<IWSAPIService*>(this) : nullptr;
}

std::shared_ptr<MVMessageQueueImpl> WSAPIService::bus() {
    std::lock_guard lock(m_busMutex);
    std::shared_ptr<MVMessageQueueImpl> queue = m_bus.lock();
    if (!queue) {
        if (auto* messages = getService<IMessageQueueService>()) {
            queue = messages->queue();
            m_bus = queue;
        }
    }
    return queue;
}

void WSAPIService::runOnMainThread(std::function<void()> task) {
    if (const auto queue = bus())
        queue->pushTask(std::move(task));
    else if (AppCoreCommon* core = AppCoreCommon::instance())
        core->nextFrameSignal().connect(std::move(task));
    else
        task();
}

void WSAPIService::setMutedChannel(std::string channel) {
    std::lock_guard lock(m_settingsMutex);
    m_mutedChannel = std::move(channel);
}

std::shared_ptr<Channel> WSAPIService::findOrCreateChannel(const std::string& name) {
    std::lock_guard lock(m_channelMutex);
    for (const auto& channel : m_channels) {
        if (channel->name() == name)
            return channel;
    }
    getLogger().trace("Creating WebSocket channel '{}'", name);
    auto channel = std::make_shared<Channel>(*this, name, m_pool);
    channel->attach();
    m_channels.push_back(channel);
    return channel;
}

std::vector<std::shared_ptr<Channel>> WSAPIService::channelList() {
    std::lock_guard lock(m_channelMutex);
    return m_channels;
}

std::string WSAPIService::channelHost(const std::string& channel) {
    std::lock_guard lock(m_channelMutex);
    for (const auto& known : m_channels) {
        if (known->name() == channel)
            return known->host();
    }
    return {};
}

bool WSAPIService::connect(const std::string& channel, const core::http::Uri& address, int framing) {
    const std::shared_ptr<Channel> found = findOrCreateChannel(channel);
    const WebSocket::ReadyState state = found->readyState();
    if (state == WebSocket::Closed || state == WebSocket::Closing) {
        found->setFraming(framing);
        return found->connect(address);
    }
    getLogger().error("Channel '{}' is already open", channel);
    return false;
}

bool WSAPIService::disconnect(const std::string& channel) {
    setMutedChannel(channel);
    const std::shared_ptr<Channel> found = findOrCreateChannel(channel);
    getLogger().trace("Disconnecting channel '{}'", channel);
    const bool closed = found->close();
    if (closed) {
        for (const auto& pending : pendingRequests(channel)) {
            auto* request = static_cast<WSAPIResponse*>(pending.get());
            if (request->channelName() == channel)
                request->complete(Message(request->spec().name, SocketDisconnected));
        }
        pruneRequests();
    }
    setMutedChannel(kNoChannel);
    return closed;
}

bool WSAPIService::isConnected(const std::string& channel) {
    return findOrCreateChannel(channel)->readyState() == WebSocket::Open;
}

bool WSAPIService::isConnecting(const std::string& channel) {
    return findOrCreateChannel(channel)->readyState() == WebSocket::Connecting;
}

bool WSAPIService::reconnect(const std::string& channel, const core::http::Uri& address) {
    return findOrCreateChannel(channel)->reconnect(address);
}

bool WSAPIService::reconnectAll() {
    bool all = true;
    for (const auto& channel : channelList())
        all = channel->reconnect(core::http::Uri()) && all;
    return all;
}

std::shared_ptr<IWSAPIResponse> WSAPIService::sendRequest(RequestSpec spec, const std::string& channel,
                                                          bool recordTraffic) {
    pruneRequests();
    const std::shared_ptr<Channel> found = findOrCreateChannel(channel);
    auto request = std::make_shared<WSAPIResponse>(this, channel, std::move(spec), recordTraffic);
    const RequestSpec& sent = request->spec();
    if (!found) {
        request->complete(Message(sent.name, InvalidChannel));
        getLogger().error("Channel '{}' not found (sending request '{}' ", channel, sent.name);
        return request;
    }
    // The acknowledgement and the answers are expected before the frame goes: on a fast link they may
    // come back before the send returns.
    found->expectRequestAck(sent.requestId(), request);
    for (const std::string& answerName : sent.answerNames)
        found->bindResponseListener(answerName, request, sent.requestId());
    trackRequest(request);

    if (!isRequestDisabled(sent.name)) {
        const ByteArray frame = frameOf(*found, sent);
        if (!found->sendText(textOf(frame), frame.size())) {
            if (sent.retryLimit == 0) {
                request->complete(Message(sent.name, WebSocketError));
                getLogger().error("Failed to send request '{}': socket error {}", sent.name,
                                  found->lastError());
                return request;
            }
            request->handleSendFailure();
        }
    }
    request->markSent();
    return request;
}

std::shared_ptr<IWSAPISubscription> WSAPIService::subscribe(SubscriptionSpec spec,
                                                            const std::string& channel) {
    auto subscription = std::make_shared<WSAPISubscription>(this, channel, std::move(spec));
    sendSubscription(*subscription, channel, true, false);
    return subscription;
}

void WSAPIService::sendSubscription(WSAPISubscription& subscription, const std::string& channel,
                                    bool subscribe, bool skipAck) {
    const std::shared_ptr<Channel> found = findOrCreateChannel(channel);
    const SubscriptionSpec& spec = subscription.spec();
    if (!found) {
        subscription.markInactive();
        getLogger().error("Channel '{}' not found (sending subscription '{}' ", channel, spec.name);
    } else {
        const ByteArray frame = found->framing() == Channel::SockJS ? spec.buildFramedEnvelope(subscribe)
                                                                    : spec.buildEnvelope(subscribe);
        if (!skipAck)
            found->expectSubscriptionAck(spec.subscriptionId(), subscription.shared_from_this());
        if (!found->sendText(textOf(frame), frame.size())) {
            subscription.markInactive();
            getLogger().error("Failed to send subscription '{}': socket error {}", spec.name,
                              found->lastError());
        }
    }
    if (subscribe) {
        std::lock_guard lock(m_subscriptionsMutex);
        const bool tracked =
            std::any_of(m_subscriptions.begin(), m_subscriptions.end(), [&](const auto& weak) {
                return !weak.owner_before(subscription.weak_from_this()) &&
                       !subscription.weak_from_this().owner_before(weak);
            });
        if (!tracked)
            m_subscriptions.push_back(subscription.weak_from_this());
    }
    pruneSubscriptions();
}

IWSAPIService::EventSignal* WSAPIService::bindEventListener(const std::string& messageName,
                                                            const std::string& channel) {
    const std::shared_ptr<Channel> found = findOrCreateChannel(channel);
    if (!found) {
        getLogger().error("Channel '{}' not found. (Trying to bind listener to '{}')", channel, messageName);
        return nullptr;
    }
    return found->eventSignal(messageName);
}

void WSAPIService::unsubscribeAll() {
    for (const auto& subscription : subscriptions({}))
        subscription->unsubscribe();
}

void WSAPIService::resubscribeAll() {
    for (const auto& subscription : subscriptions({}))
        subscription->resubscribe();
}

void WSAPIService::pruneRequests() {
    std::lock_guard lock(m_requestMutex);
    std::erase_if(m_requests, [](const std::weak_ptr<WSAPIResponse>& weak) {
        const auto request = weak.lock();
        return !request || request->isFinished();
    });
}

void WSAPIService::pruneSubscriptions() {
    std::lock_guard lock(m_subscriptionsMutex);
    std::erase_if(m_subscriptions,
                  [](const std::weak_ptr<WSAPISubscription>& weak) { return weak.expired(); });
}

void WSAPIService::trackRequest(const std::shared_ptr<WSAPIResponse>& request) {
    std::lock_guard lock(m_requestMutex);
    m_requests.push_back(request);
}

std::vector<std::shared_ptr<IWSAPIResponse>> WSAPIService::pendingRequests(const std::string&) {
    pruneRequests();
    std::vector<std::shared_ptr<IWSAPIResponse>> pending;
    std::lock_guard lock(m_requestMutex);
    for (const auto& weak : m_requests) {
        if (auto request = weak.lock())
            pending.push_back(std::move(request));
    }
    return pending;
}

std::vector<std::shared_ptr<IWSAPISubscription>> WSAPIService::subscriptions(const std::string&) {
    std::vector<std::shared_ptr<IWSAPISubscription>> active;
    std::lock_guard lock(m_subscriptionsMutex);
    std::erase_if(m_subscriptions,
                  [](const std::weak_ptr<WSAPISubscription>& weak) { return weak.expired(); });
    for (const auto& weak : m_subscriptions) {
        auto subscription = weak.lock();
        if (subscription && subscription->isActive())
            active.push_back(std::move(subscription));
    }
    return active;
}

int WSAPIService::addFrameObserver(FrameObserver observer, const std::string& channel) {
    const std::shared_ptr<Channel> found = findOrCreateChannel(channel);
    return found ? found->addFrameObserver(std::move(observer)) : -1;
}

void WSAPIService::removeFrameObserver(int id, const std::string& channel) {
    if (const std::shared_ptr<Channel> found = findOrCreateChannel(channel))
        found->removeFrameObserver(id);
}

bool WSAPIService::sendText(const char* text, std::size_t length, const std::string& channel) {
    const std::shared_ptr<Channel> found = findOrCreateChannel(channel);
    return found && found->sendText(text, length);
}

bool WSAPIService::sendNamedText(const char* text, std::size_t length, const std::string& channel,
                                 const std::string& name) {
    const std::shared_ptr<Channel> found = findOrCreateChannel(channel);
    return found && found->sendTextRecorded(text, length, name);
}

bool WSAPIService::sendBinary(const std::uint8_t* bytes, std::size_t count, const std::string& channel) {
    const std::shared_ptr<Channel> found = findOrCreateChannel(channel);
    return found && found->sendBinary(bytes, count);
}

void WSAPIService::enableTrafficLog(const std::string& channel) {
    findOrCreateChannel(channel)->setTrafficLogFilter(std::make_shared<TrafficLogFilter>());
}

void WSAPIService::enableTrafficLogFiltered(const std::string& expression, const std::string& channel,
                                            bool matchWholeText) {
    findOrCreateChannel(channel)->setTrafficLogFilter(
        std::make_shared<TrafficLogFilter>(expression, matchWholeText));
}

void WSAPIService::disableTrafficLog(const std::string& channel) {
    findOrCreateChannel(channel)->setTrafficLogFilter(nullptr);
}

bool WSAPIService::isRequestDisabled(const std::string& name) const {
    {
        std::lock_guard lock(m_disabledMutex);
        if (m_disabled.count(name) == 0)
            return false;
    }
    getLogger().error("Request '{}' disabled", name);
    return true;
}

void WSAPIService::loadDisabledRequests() {
    const LocalStorage* storage = AppCoreCommon::localStorage();
    const std::string list = storage ? storage->getValue(kDisabledRequestsKey) : std::string();
    std::lock_guard lock(m_disabledMutex);
    m_disabled.clear();
    if (list.empty())
        return;
    for (const std::string& piece : splitString(list, ",")) {
        const auto first = piece.find_first_not_of(" \t\n\r");
        const auto last = piece.find_last_not_of(" \t\n\r");
        m_disabled.insert(first == std::string::npos ? std::string() : piece.substr(first, last - first + 1));
    }
}

void WSAPIService::stop() {
    getLogger().debug("Stopping WSAPIService");
    std::vector<std::shared_ptr<WSAPISubscription>> live;
    {
        std::lock_guard lock(m_subscriptionsMutex);
        for (const auto& weak : m_subscriptions) {
            if (auto subscription = weak.lock())
                live.push_back(std::move(subscription));
        }
    }
    for (const auto& subscription : live)
        subscription->stop();
    live.clear();
    for (const auto& pending : pendingRequests({})) {
        auto* request = static_cast<WSAPIResponse*>(pending.get());
        request->complete(Message(request->spec().name, WSAPIServiceStopped));
    }
    setMutedChannel(kAllChannels);
    std::vector<std::shared_ptr<Channel>> channels;
    {
        std::lock_guard lock(m_channelMutex);
        channels.swap(m_channels);
    }
    for (const auto& channel : channels)
        channel->shutDown();
    setMutedChannel(kNoChannel);
}

void WSAPIService::countReceived() {
    m_receivedCount.fetch_add(1);
    m_lastReceived.store(steadyNowNs());
}

void WSAPIService::postReceived(const std::string& channel, const Message& message) {
    if (const auto queue = bus())
        queue->postLater<WSAPIEventReceived>(channel, message);
}

void WSAPIService::onSocketOpen(const std::string& channel) {
    if (const auto queue = bus())
        queue->postLater<WSAPISocketConnected>(channel);
}

void WSAPIService::onSocketClosed(const std::shared_ptr<Channel>& channel) {
    // The channel's subscriptions and requests change on the main thread, before the disconnection is
    // announced there.
    runOnMainThread([this, token = std::weak_ptr<char>(m_token),
                     weakChannel = std::weak_ptr<Channel>(channel), name = channel->name(),
                     socket = channel->socket()] {
        if (token.expired())
            return;
        std::vector<std::shared_ptr<WSAPISubscription>> lost;
        {
            std::lock_guard lock(m_subscriptionsMutex);
            for (const auto& weak : m_subscriptions) {
                auto subscription = weak.lock();
                if (subscription && subscription->isActive() && subscription->channelName() == name)
                    lost.push_back(std::move(subscription));
            }
        }
        for (const auto& subscription : lost)
            subscription->markInactive();
        lost.clear();
        for (const auto& pending : pendingRequests(name)) {
            auto* request = static_cast<WSAPIResponse*>(pending.get());
            if (request->channelName() != name)
                continue;
            if (request->spec().retryLimit > 0)
                request->handleSendFailure();
            else
                request->complete(Message(request->spec().name, SocketDisconnected));
        }
        pruneSubscriptions();
        pruneRequests();
        if (const auto queue = bus())
            queue->post<WSAPISocketDisconnected>(name, weakChannel.expired() ? nullptr : socket);
    });
}

void WSAPIService::receiveTextForTesting(const std::string& channel, const char* text, std::size_t length) {
    findOrCreateChannel(channel)->onFrame(text, length, false);
}

} // namespace F2::services::wsapi
