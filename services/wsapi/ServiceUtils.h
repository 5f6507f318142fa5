#pragma once

#include "engine/base/MVMessage.h"
#include "engine/base/MVMessageSubscriber.h"
#include "engine/base/Signal.h"
#include "engine/json/JsonValue.h"
#include "services/wsapi/Message.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace F2 {

// Posted after each successful websocket login: services renew their subscriptions that went inactive.
ZR_MESSAGE(EventUpdateSubscribes);

namespace services {

namespace wsapi {
class IWSAPIResponse;
class IWSAPISubscription;
class RequestSpec;
class SubscriptionSpec;
} // namespace wsapi

// The base of the services that talk to the platform over the websocket API client, on its "default"
// channel: requests with answer and error callbacks, listeners of server events, and simple subscriptions
// that come back by themselves after a reconnection. Every callback of a caller runs on the main thread,
// handed over as a task of the bus, in the order the results arrived, and only while the service lives.
//
// Built on the main thread once the message queue service is registered.
class ServiceUtils {
public:
    using Callback = std::function<void(const wsapi::Message&)>;

    ServiceUtils();
    virtual ~ServiceUtils();
    ServiceUtils(const ServiceUtils&) = delete;
    ServiceUtils& operator=(const ServiceUtils&) = delete;

    // Sends the request. The handle owns the request: it can be cancelled or asked about at any time, also
    // long after it ended; the request itself stays alive until it ends even when the handle is dropped.
    // Without a websocket API client the error callback runs at once with status -10 and the handle is null.
    std::shared_ptr<wsapi::IWSAPIResponse> sendRequest(wsapi::RequestSpec spec, Callback onAnswer,
                                                       Callback onError);
    // A request of version "1.0" answered by `answerName`, with `params` as its body.
    std::shared_ptr<wsapi::IWSAPIResponse> sendSimpleRequest(const std::string& name,
                                                             const std::string& answerName,
                                                             json::JsonValue params, Callback onAnswer,
                                                             Callback onError);

    // Calls `callback` with every successful server event of that name (from that microservice only, when
    // one is named), replacing an earlier listener of the same name and microservice.
    void listenWSEvent(const std::string& event, Callback callback, const std::string& microservice = {});
    void unlistenWSEvent(const std::string& event, const std::string& microservice = {});
    void unlistenAllWSEvents();

    // Subscribes once per key and routing filters (the spec's when `useRouting`, else none).
    void subscribeWSSimple(wsapi::SubscriptionSpec spec, bool useRouting);
    // Without routing filters: whether any subscription has the key; with them, one with equal filters.
    bool isSubscribedWS(const std::string& name, const std::string& prefix,
                        const std::optional<json::JsonValue>& routing) const;
    // With routing filters the first subscription of the key whose filters are equal goes, else all of
    // the key; active ones are withdrawn on the server as they go.
    void unsubscribeWSSimple(const std::string& name, const std::string& prefix,
                             const std::optional<json::JsonValue>& routing);
    void unsubscribeWSSimple(const wsapi::SubscriptionSpec& spec,
                             const std::optional<json::JsonValue>& routing);
    void unsubscribeAllWSSimple();
    std::size_t simpleSubscriptionCount() const;

    // "prefix.name", or the name alone.
    static std::string wsSubscriptionKey(const std::string& prefix, const std::string& name);

    // Logs "WS:<name> -> <message>" at error level.
    virtual void logWSFailure(const std::string& name, const wsapi::Message& message);
    // Renews every simple subscription that is not active; on each EventUpdateSubscribes.
    virtual void resubscribeInactive();

private:
    struct Request;
    struct Shared;

    static void onResult(const std::shared_ptr<Request>& request, const wsapi::Message& message);

    std::shared_ptr<Shared> m_shared;
    MVMessageSubscriber m_subscriber;
    std::unordered_map<std::string, std::vector<std::shared_ptr<wsapi::IWSAPISubscription>>> m_subscriptions;
    std::mutex m_listenerMutex;
    std::unordered_map<std::string, std::unordered_map<std::string, connection>> m_listeners;
};

} // namespace services
} // namespace F2
