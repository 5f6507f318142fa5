#pragma once

#include "engine/json/JsonValue.h"
#include "services/wsapi/Envelope.h"

#include <string>
#include <unordered_set>

namespace F2::services::wsapi {

// A server event from the start-up tables: "underlying-list-changed" of its microservice.
struct EventDescriptor {
    std::string name;
    std::string microservice;
    std::string version;
};

// One subscription to a server event. Unlike a request, every object draws its own subscription id when
// it is made, moves included, and keeps it through assignments: the spec at the end of a builder chain
// carries the id of the last object of the chain.
class SubscriptionSpec {
public:
    SubscriptionSpec();
    explicit SubscriptionSpec(std::string name);
    SubscriptionSpec(std::string name, std::string microservice, std::string version);
    explicit SubscriptionSpec(const EventDescriptor& descriptor);

    SubscriptionSpec(SubscriptionSpec&& other);
    SubscriptionSpec(const SubscriptionSpec& other);
    SubscriptionSpec& operator=(SubscriptionSpec&& other) noexcept;
    SubscriptionSpec& operator=(const SubscriptionSpec& other);

    SubscriptionSpec withRoutingFilters(json::JsonValue&& filters);
    SubscriptionSpec withRoutingFilters(const json::JsonValue& filters);
    // An empty text, or one that does not parse, leaves no routing filters.
    SubscriptionSpec withRoutingFiltersText(const std::string& text);
    SubscriptionSpec withVersion(std::string version);

    const std::string& subscriptionId() const { return m_subscriptionId; }
    // The routing filters given, else a "routingFilters" member of object params, else null.
    const json::JsonValue& routingFilters() const;
    const json::JsonValue& givenRoutingFilters() const { return m_routingFilters; }
    std::string wireName() const;

    // "subscribeMessage" (or "unsubscribeMessage") with this spec's id, stamped with the local time now;
    // the routing filters go into "params" as its member "routingFilters". Empty when the spec is
    // disabled or has no name.
    ByteArray buildEnvelope(bool subscribe) const;
    ByteArray buildFramedEnvelope(bool subscribe) const;

    std::string name;
    std::string version;
    std::string microservice;
    std::unordered_set<std::string> names;
    json::JsonValue params;
    bool enabled = true;

private:
    void takeFields(SubscriptionSpec&& other);

    std::string m_subscriptionId;
    json::JsonValue m_routingFilters;
};

} // namespace F2::services::wsapi
