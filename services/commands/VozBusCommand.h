#pragma once

#include "engine/base/MVMessage.h"
#include "engine/json/JsonValue.h"
#include "services/commands/RoutingFilter.h"
#include "services/commands/VozCommand.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace F2 {

namespace services::wsapi {
class IWSAPIResponse;
class IWSAPISubscription;
class RequestSpec;
} // namespace services::wsapi

// One event subscription that a command made, under the key that tells it apart. Entries are never
// removed: a later subscribe of the same key reuses the subscription.
struct EventSubscriptionEntry {
    std::string key;
    std::shared_ptr<services::wsapi::IWSAPISubscription> subscription;
    bool desired = true;
};
// Shared by all commands of one command model, so that no subscription is made twice. Main thread only.
using EventSubscriptionList = std::vector<EventSubscriptionEntry>;

// The platform confirmed a callback order of the personal manager, with the time and the training
// session the order was made with.
ZR_MESSAGE(EventManagerCallbackOrdered, std::optional<std::string>, std::optional<std::int32_t>);

// A command that sends websocket requests and subscriptions on the "default" channel of the websocket API
// client. Time-outs are whole seconds: 0 is the default 8000 ms without re-sends, N is N seconds with up
// to 10 re-sends. Without a registered client nothing is sent and request ids come back empty. Main thread.
class VozBusCommand : public VozCommand {
public:
    static constexpr std::int64_t kDefaultTimeoutMs = 8000;
    static constexpr std::int32_t kRetriesWithTimeout = 10;

    // Without a list the command keeps one of its own.
    explicit VozBusCommand(std::shared_ptr<EventSubscriptionList> eventSubscriptions = {});
    ~VozBusCommand() override;

    // The request id; also when the body does not read as JSON (the client then writes nothing).
    std::string sendRequest(const std::string& name, const std::string& bodyText, const std::string& version,
                            const std::string& answerName, std::int64_t timeoutSeconds,
                            const std::string& microservice, bool recordTraffic);
    // The document is the body as it is; no microservice; counted in the traffic statistics.
    std::string sendJsonRequest(const std::string& name, json::JsonValue body, const std::string& version,
                                const std::string& answerName, std::int64_t timeoutSeconds);
    // The body is the object of the fields in list order.
    std::string sendFieldsRequest(const std::string& name, const std::vector<RoutingFilter>& fields,
                                  const std::string& version, const std::string& answerName,
                                  std::int64_t timeoutSeconds, const std::string& microservice,
                                  bool recordTraffic);

    // Makes the subscription once per key; a known one is renewed only when it is not active.
    void subscribeEvent(const std::string& name, const std::string& filtersText, const std::string& version,
                        const std::string& microservice);
    void subscribeEventFiltered(const std::string& name, const std::vector<RoutingFilter>& filters,
                                const std::string& version, const std::string& microservice);
    // Withdraws an active subscription of the key; an inactive one stays desired.
    void unsubscribeEvent(const std::string& name, const std::string& filtersText, const std::string& version,
                          const std::string& microservice);
    void unsubscribeEventFiltered(const std::string& name, const std::vector<RoutingFilter>& filters,
                                  const std::string& version, const std::string& microservice);
    // Subscribes every desired entry again.
    void resubscribeDesired();

    const std::shared_ptr<EventSubscriptionList>& eventSubscriptions() const { return m_eventSubscriptions; }
    std::size_t pendingRequestCount() const;

protected:
    // Sends a spec built by the caller on the default channel and keeps its request until it ends; the
    // answer callbacks are the caller's.
    std::shared_ptr<services::wsapi::IWSAPIResponse> sendSpec(services::wsapi::RequestSpec spec,
                                                              bool recordTraffic);

private:
    // The completion callbacks of the requests hold it weakly: they may outlive the command.
    struct PendingRequests {
        std::mutex mutex;
        std::vector<std::shared_ptr<services::wsapi::IWSAPIResponse>> requests;
    };

    std::string send(services::wsapi::RequestSpec spec, bool recordTraffic);
    EventSubscriptionEntry* findSubscription(const std::string& key);

    std::shared_ptr<PendingRequests> m_pending;
    std::shared_ptr<EventSubscriptionList> m_eventSubscriptions;
};

} // namespace F2
