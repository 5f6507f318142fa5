#include "services/wsapi/ServiceUtils.h"

#include "engine/base/Logger.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/json/JsonText.h"
#include "services/registry/IMessageQueueService.h"
#include "services/registry/ServiceRegistry.h"
#include "services/wsapi/IWSAPIResponse.h"
#include "services/wsapi/IWSAPIService.h"
#include "services/wsapi/IWSAPISubscription.h"
#include "services/wsapi/RequestSpec.h"
#include "services/wsapi/SubscriptionSpec.h"
#include "services/wsapi/WSAPIError.h"

#include <algorithm>

namespace F2::services {

namespace {

const std::string kChannel = "default";

std::shared_ptr<MVMessageQueueImpl> messageBus() {
    auto* messages = getService<IMessageQueueService>();
    return messages ? messages->queue() : nullptr;
}

std::string filtersText(const json::JsonValue& filters) {
    const json::ByteArray bytes = json::serialize(filters, false);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

// What the deferred work of the service reaches: tasks and listeners hold it weakly, so that they do
// nothing once the service is gone (it goes on the main thread, where the tasks run).
struct ServiceUtils::Shared {
    ServiceUtils* owner = nullptr;
    std::weak_ptr<MVMessageQueueImpl> queue;

    // Runs `task` with the service on the main thread, if it is still there then.
    static void later(const std::weak_ptr<Shared>& weak, std::function<void(ServiceUtils&)> task) {
        const std::shared_ptr<Shared> shared = weak.lock();
        const std::shared_ptr<MVMessageQueueImpl> bus = shared ? shared->queue.lock() : nullptr;
        if (!bus)
            return;
        bus->pushTask([weak, task = std::move(task)] {
            const auto alive = weak.lock();
            if (alive && alive->owner)
                task(*alive->owner);
        });
    }
};

// One request of the service, kept by the request's completion callback until it ends.
struct ServiceUtils::Request {
    std::weak_ptr<Shared> service;
    std::string name;
    Callback onAnswer;
    Callback onError;
};

ServiceUtils::ServiceUtils()
    : m_shared(std::make_shared<Shared>())
    , m_subscriber(messageBus(), "ServiceUtils") {
    m_shared->owner = this;
    m_shared->queue = m_subscriber.queue();
    m_subscriber.subscribe<EventUpdateSubscribes>([this] { resubscribeInactive(); });
}

ServiceUtils::~ServiceUtils() {
    m_shared->owner = nullptr;
    m_shared.reset();
    unlistenAllWSEvents();
}

std::string ServiceUtils::wsSubscriptionKey(const std::string& prefix, const std::string& name) {
    return prefix.empty() ? name : prefix + "." + name;
}

void ServiceUtils::logWSFailure(const std::string& name, const wsapi::Message& message) {
    getLogger().error("WS:{} -> {}", name, logExcerpt(message.toLogString()));
}

std::shared_ptr<wsapi::IWSAPIResponse> ServiceUtils::sendRequest(wsapi::RequestSpec spec, Callback onAnswer,
                                                                 Callback onError) {
    IWSAPIService* client = getService<IWSAPIService>();
    if (!client) {
        if (onError)
            onError(wsapi::Message(spec.name, wsapi::NoWSAPIService));
        return nullptr;
    }
    const std::string name = spec.name;
    std::shared_ptr<wsapi::IWSAPIResponse> pending = client->sendRequest(std::move(spec), kChannel, true);
    if (!pending)
        return nullptr;

    // The handle owns the request through a holder that reports when the last copy went.
    struct Holder {
        std::shared_ptr<wsapi::IWSAPIResponse> request;
        std::string name;
        ~Holder() { getLogger().trace("ServiceUtils::Request '{}' was processed!", name); }
    };
    auto holder = std::make_shared<Holder>(Holder{pending, name});
    std::shared_ptr<wsapi::IWSAPIResponse> handle(holder, pending.get());

    auto request =
        std::make_shared<Request>(Request{m_shared, name, std::move(onAnswer), std::move(onError)});
    // The callback keeps the handle, and so the request, until the request ends.
    pending->onFinished([request, handle](const wsapi::Message& message) { onResult(request, message); });
    return handle;
}

void ServiceUtils::onResult(const std::shared_ptr<Request>& request, const wsapi::Message& message) {
    if (message.isSuccess()) {
        if (request->onAnswer)
            Shared::later(request->service,
                          [request, message](ServiceUtils&) { request->onAnswer(message); });
        return;
    }
    Shared::later(request->service, [request, message](ServiceUtils& service) {
        service.logWSFailure(request->name, message);
        if (request->onError)
            request->onError(message);
    });
}

std::shared_ptr<wsapi::IWSAPIResponse> ServiceUtils::sendSimpleRequest(const std::string& name,
                                                                       const std::string& answerName,
                                                                       json::JsonValue params,
                                                                       Callback onAnswer, Callback onError) {
    return sendRequest(wsapi::RequestSpec(name, answerName, "1.0").withParams(std::move(params)),
                       std::move(onAnswer), std::move(onError));
}

void ServiceUtils::listenWSEvent(const std::string& event, Callback callback,
                                 const std::string& microservice) {
    std::lock_guard lock(m_listenerMutex);
    IWSAPIService* client = getService<IWSAPIService>();
    if (!client)
        return;
    IWSAPIService::EventSignal* signal = client->bindEventListener(event, kChannel);
    if (!signal)
        return;
    // Raised on the socket's network thread: it only filters and hands over.
    auto listener = [service = std::weak_ptr<Shared>(m_shared), event, microservice,
                     callback = std::move(callback)](const wsapi::Message& message) {
        if (!microservice.empty() && microservice != message.msName())
            return;
        if (!message.isSuccess()) {
            Shared::later(service,
                          [event, message](ServiceUtils& owner) { owner.logWSFailure(event, message); });
            return;
        }
        if (callback)
            Shared::later(service, [callback, message](ServiceUtils&) { callback(message); });
    };
    m_listeners[microservice][event] = signal->connect(std::move(listener));
}

void ServiceUtils::unlistenWSEvent(const std::string& event, const std::string& microservice) {
    connection dropped;
    std::lock_guard lock(m_listenerMutex);
    const auto found = m_listeners.find(microservice);
    if (found == m_listeners.end())
        return;
    const auto listener = found->second.find(event);
    if (listener == found->second.end())
        return;
    dropped = std::move(listener->second);
    found->second.erase(listener);
}

void ServiceUtils::unlistenAllWSEvents() {
    std::unordered_map<std::string, std::unordered_map<std::string, connection>> dropped;
    std::lock_guard lock(m_listenerMutex);
    dropped.swap(m_listeners);
}

void ServiceUtils::subscribeWSSimple(wsapi::SubscriptionSpec spec, bool useRouting) {
    const std::string key = wsSubscriptionKey(spec.microservice, spec.name);
    std::optional<json::JsonValue> routing;
    if (useRouting)
        routing = spec.routingFilters();
    if (isSubscribedWS(key, std::string(), routing)) {
        getLogger().info("subscribeWSSimple(request) {} already subscribed", key);
        return;
    }
    IWSAPIService* client = getService<IWSAPIService>();
    if (!client)
        return;
    if (auto subscription = client->subscribe(std::move(spec), kChannel))
        m_subscriptions[key].push_back(std::move(subscription));
}

bool ServiceUtils::isSubscribedWS(const std::string& name, const std::string& prefix,
                                  const std::optional<json::JsonValue>& routing) const {
    const auto found = m_subscriptions.find(wsSubscriptionKey(prefix, name));
    if (found == m_subscriptions.end() || found->second.empty())
        return false;
    if (!routing)
        return true;
    // Every subscription of the key counts, so that equal filters are never subscribed twice.
    return std::any_of(found->second.begin(), found->second.end(), [&](const auto& subscription) {
        return subscription->spec().routingFilters() == *routing;
    });
}

void ServiceUtils::unsubscribeWSSimple(const std::string& name, const std::string& prefix,
                                       const std::optional<json::JsonValue>& routing) {
    const std::string key = wsSubscriptionKey(prefix, name);
    const auto found = m_subscriptions.find(key);
    std::vector<std::shared_ptr<wsapi::IWSAPISubscription>> released;
    if (!routing) {
        if (found != m_subscriptions.end()) {
            released.swap(found->second);
            m_subscriptions.erase(found);
        }
        return;
    }
    if (found != m_subscriptions.end()) {
        auto& list = found->second;
        const auto match = std::find_if(list.begin(), list.end(), [&](const auto& subscription) {
            return subscription->spec().routingFilters() == *routing;
        });
        if (match != list.end()) {
            released.push_back(std::move(*match));
            list.erase(match);
            if (list.empty())
                m_subscriptions.erase(found);
            return;
        }
    }
    getLogger().info("Subscription for {} with such routing params {} not found", key, filtersText(*routing));
}

void ServiceUtils::unsubscribeWSSimple(const wsapi::SubscriptionSpec& spec,
                                       const std::optional<json::JsonValue>& routing) {
    unsubscribeWSSimple(spec.name, spec.microservice, routing);
}

void ServiceUtils::unsubscribeAllWSSimple() {
    auto released = std::move(m_subscriptions);
    m_subscriptions.clear();
}

std::size_t ServiceUtils::simpleSubscriptionCount() const {
    std::size_t count = 0;
    for (const auto& [key, list] : m_subscriptions)
        count += list.size();
    return count;
}

void ServiceUtils::resubscribeInactive() {
    for (const auto& [key, list] : m_subscriptions) {
        for (const auto& subscription : list) {
            if (!subscription->isActive())
                subscription->resubscribe();
        }
    }
}

} // namespace F2::services
