#include "services/commands/VozBusCommand.h"

#include "services/commands/BusCommandTexts.h"
#include "services/registry/ServiceRegistry.h"
#include "services/wsapi/IWSAPIResponse.h"
#include "services/wsapi/IWSAPIService.h"
#include "services/wsapi/IWSAPISubscription.h"
#include "services/wsapi/RequestSpec.h"
#include "services/wsapi/SubscriptionSpec.h"

#include <algorithm>

namespace F2 {

using services::IWSAPIService;
using services::wsapi::IWSAPIResponse;
using services::wsapi::RequestSpec;
using services::wsapi::SubscriptionSpec;

namespace {

RequestSpec makeSpec(const std::string& name, const std::string& answerName, const std::string& microservice,
                     const std::string& version, std::int64_t timeoutSeconds) {
    const std::int64_t timeoutMs =
        timeoutSeconds == 0 ? VozBusCommand::kDefaultTimeoutMs : timeoutSeconds * 1000;
    return RequestSpec(name, answerName, microservice, version)
        .withTimeout(timeoutMs)
        .withRetries(timeoutSeconds == 0 ? 0 : VozBusCommand::kRetriesWithTimeout);
}

} // namespace

VozBusCommand::VozBusCommand(std::shared_ptr<EventSubscriptionList> eventSubscriptions)
    : m_pending(std::make_shared<PendingRequests>())
    , m_eventSubscriptions(eventSubscriptions ? std::move(eventSubscriptions)
                                              : std::make_shared<EventSubscriptionList>()) {}

VozBusCommand::~VozBusCommand() = default;

std::string VozBusCommand::sendRequest(const std::string& name, const std::string& bodyText,
                                       const std::string& version, const std::string& answerName,
                                       std::int64_t timeoutSeconds, const std::string& microservice,
                                       bool recordTraffic) {
    if (!services::getService<IWSAPIService>())
        return {};
    return send(makeSpec(name, answerName, microservice, version, timeoutSeconds).withParamsText(bodyText),
                recordTraffic);
}

std::string VozBusCommand::sendJsonRequest(const std::string& name, json::JsonValue body,
                                           const std::string& version, const std::string& answerName,
                                           std::int64_t timeoutSeconds) {
    if (!services::getService<IWSAPIService>())
        return {};
    return send(
        makeSpec(name, answerName, std::string(), version, timeoutSeconds).withParams(std::move(body)), true);
}

std::string VozBusCommand::sendFieldsRequest(const std::string& name,
                                             const std::vector<RoutingFilter>& fields,
                                             const std::string& version, const std::string& answerName,
                                             std::int64_t timeoutSeconds, const std::string& microservice,
                                             bool recordTraffic) {
    return sendRequest(name, fieldsText(fields), version, answerName, timeoutSeconds, microservice,
                       recordTraffic);
}

std::string VozBusCommand::send(RequestSpec spec, bool recordTraffic) {
    const std::shared_ptr<IWSAPIResponse> request = sendSpec(std::move(spec), recordTraffic);
    return request ? request->spec().requestId() : std::string();
}

std::shared_ptr<IWSAPIResponse> VozBusCommand::sendSpec(RequestSpec spec, bool recordTraffic) {
    IWSAPIService* service = services::getService<IWSAPIService>();
    if (!service)
        return nullptr;
    std::shared_ptr<IWSAPIResponse> request =
        service->sendRequest(std::move(spec), defaultChannelName(), recordTraffic);
    if (!request)
        return nullptr;
    {
        std::lock_guard lock(m_pending->mutex);
        m_pending->requests.push_back(request);
    }
    // Runs at once when the request has ended already.
    request->onFinished([pending = std::weak_ptr<PendingRequests>(m_pending),
                         address = request.get()](const services::wsapi::Message&) {
        const std::shared_ptr<PendingRequests> list = pending.lock();
        if (!list)
            return;
        std::lock_guard lock(list->mutex);
        std::erase_if(list->requests, [address](const auto& kept) { return kept.get() == address; });
    });
    return request;
}

std::size_t VozBusCommand::pendingRequestCount() const {
    std::lock_guard lock(m_pending->mutex);
    return m_pending->requests.size();
}

EventSubscriptionEntry* VozBusCommand::findSubscription(const std::string& key) {
    const auto found = std::find_if(m_eventSubscriptions->begin(), m_eventSubscriptions->end(),
                                    [&key](const EventSubscriptionEntry& entry) { return entry.key == key; });
    return found == m_eventSubscriptions->end() ? nullptr : &*found;
}

void VozBusCommand::subscribeEvent(const std::string& name, const std::string& filtersText,
                                   const std::string& version, const std::string& microservice) {
    const std::string key = subscriptionKey(name, microservice, version, filtersText);
    if (EventSubscriptionEntry* entry = findSubscription(key)) {
        if (!entry->subscription->isActive()) {
            entry->desired = true;
            entry->subscription->resubscribe();
        }
        return;
    }
    IWSAPIService* service = services::getService<IWSAPIService>();
    if (!service)
        return;
    auto subscription =
        service->subscribe(SubscriptionSpec(name, microservice, version).withRoutingFiltersText(filtersText),
                           defaultChannelName());
    if (subscription)
        m_eventSubscriptions->push_back({key, std::move(subscription), true});
}

void VozBusCommand::subscribeEventFiltered(const std::string& name, const std::vector<RoutingFilter>& filters,
                                           const std::string& version, const std::string& microservice) {
    subscribeEvent(name, fieldsText(filters), version, microservice);
}

void VozBusCommand::unsubscribeEvent(const std::string& name, const std::string& filtersText,
                                     const std::string& version, const std::string& microservice) {
    EventSubscriptionEntry* entry =
        findSubscription(subscriptionKey(name, microservice, version, filtersText));
    if (entry && entry->subscription->isActive()) {
        entry->desired = false;
        entry->subscription->unsubscribe();
    }
}

void VozBusCommand::unsubscribeEventFiltered(const std::string& name,
                                             const std::vector<RoutingFilter>& filters,
                                             const std::string& version, const std::string& microservice) {
    unsubscribeEvent(name, fieldsText(filters), version, microservice);
}

void VozBusCommand::resubscribeDesired() {
    if (!services::getService<IWSAPIService>())
        return;
    for (EventSubscriptionEntry& entry : *m_eventSubscriptions) {
        if (entry.desired)
            entry.subscription->resubscribe();
    }
}

} // namespace F2
